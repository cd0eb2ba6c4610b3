// The film: a recorded pictures file, packed into the page, played back step by step, with
// the dialogue up to the shown step, its picture, and the step in the address (#step-4).
"use strict";

(function (S) {
    const FRAGMENT = /^#step-(\d+)$/;
    // The dialogue shown goes back this many steps from the shown one, so that a step
    // costs the same however long the session; the rest is one click away.
    const WINDOW = 150;

    class Film {
        constructor(ui, program, steps) {
            this.ui = ui;
            this.program = program;
            this.steps = steps;
            this.blocks = [];        // each step's dialogue, made when first shown
            this.shown = [0, -1];    // the blocks in the pane, first and last
            this.reach = WINDOW;     // how many steps' dialogue before the shown step's
            this.current = -1;
            this.dialogue = new S.DialoguePane(ui.dialogue);
            this.earlier = S.element("button", "earlier");
            this.earlier.type = "button";
            this.earlier.hidden = true;
            this.earlier.addEventListener("click", () => {
                this.reach = Infinity;
                const index = this.current;
                this.current = -1;
                this.show(index);
            });
            ui.dialogue.append(this.earlier);
            this.picture = new S.PicturePane(ui.picture);
            this.controls = new S.StepControls(ui.steps, (index) => this.go(index));
            this.controls.add(steps);
            window.addEventListener("hashchange", () => this.show(this.fromAddress()));
            document.addEventListener("keydown", (event) => {
                this.controls.key(event);
                this.picture.key(event);
            });
            this.show(this.fromAddress());
        }

        fromAddress() {
            const found = FRAGMENT.exec(window.location.hash);
            const index = found ? Number(found[1]) : 0;
            return index < this.steps.length ? index : 0;
        }

        go(index) {
            this.show(index);
            const fragment = `#step-${index}`;
            if (window.location.hash !== fragment) history.replaceState(null, "", fragment);
        }

        // Step `index`'s part of the dialogue, made when first needed.
        block(index) {
            if (!this.blocks[index]) {
                const step = this.steps[index];
                this.blocks[index] = this.dialogue.blockOf(S.markTokens(step.dialogue, step.tokens));
            }
            return this.blocks[index];
        }

        // The pane holds the blocks of steps first to last, in order, and no others: a step
        // adds and takes away a block or two.
        place(first, last) {
            const [oldFirst, oldLast] = this.shown;
            for (let i = oldFirst; i <= oldLast; i += 1) if (i < first || i > last) this.blocks[i].remove();
            const made = (from, to) => {
                const fragment = document.createDocumentFragment();
                for (let i = from; i <= to; i += 1) fragment.append(this.block(i));
                return fragment;
            };
            if (oldLast < first || oldFirst > last) this.ui.dialogue.append(made(first, last));
            else {
                if (first < oldFirst) this.blocks[oldFirst].before(made(first, oldFirst - 1));
                if (last > oldLast) this.ui.dialogue.append(made(oldLast + 1, last));
            }
            this.shown = [first, last];
        }

        show(index) {
            if (index === this.current) return;
            const step = this.steps[index];
            const first = Math.max(0, index - this.reach);
            this.place(first, index);
            this.earlier.hidden = first === 0;
            this.earlier.textContent = `⋯ the dialogue of steps 0 to ${first - 1}: show it`;
            if (this.current >= 0) this.blocks[this.current].classList.remove("current");
            const block = this.blocks[index];
            block.classList.add("current");
            this.current = index;
            this.controls.mark(index);
            this.picture.show(step);
            this.scrollTo(block);
        }

        // The shown step's part ends the dialogue: show its end, or its start if it is
        // taller than the pane.
        scrollTo(block) {
            const pane = this.ui.dialogue;
            const bottom = pane.scrollHeight - pane.clientHeight;
            const rects = block.getClientRects();
            if (rects.length === 0) {
                pane.scrollTop = bottom;
                return;
            }
            const top = rects[0].top - pane.getBoundingClientRect().top + pane.scrollTop - 8;
            pane.scrollTop = Math.min(top, bottom);
        }
    }

    // Plays the film packed in `element`; a file that cannot be read is said in the page.
    S.playFilm = async function (element, ui) {
        // Graphviz starts in its worker while the film is unpacked and read; a failure to
        // start is said where the first picture goes.
        S.graphviz().catch(() => {});
        let film, bytes;
        try {
            bytes = await S.unpack(element);
            film = S.parsePictures(new TextDecoder("utf-8").decode(bytes));
            if (film.steps.length === 0) throw new Error("no finished step");
        } catch (error) {
            ui.fail(`This film cannot be played: ${error.message}`);
            return null;
        }
        ui.title(film.program, "film");
        const base = /^[A-Za-z0-9_-]{1,40}$/.test(film.program) ? film.program : "switchsim";
        ui.offer("download-pictures", `${base}-session.dot`, () => [bytes]);
        return new Film(ui, film.program, film.steps);
    };
})(window.Switchsim);
