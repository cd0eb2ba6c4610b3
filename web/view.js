// What both modes show: the dialogue pane, the step controls (list, buttons, slider) and
// the picture pane, which has a step's graph drawn (drawing.js) only when it is shown, at
// the size the zoom (zoom.js) gives it.
"use strict";

(function (S) {
    function element(tag, className, text) {
        const made = document.createElement(tag);
        if (className) made.className = className;
        if (text !== undefined) made.textContent = text;
        return made;
    }
    S.element = element;

    // Whether a key goes to a text field (or the slider), which keeps it for itself.
    function typing(event) {
        const target = event.target;
        return target && (target.tagName === "INPUT" || target.tagName === "TEXTAREA");
    }
    S.typing = typing;

    // Offers `parts` (Uint8Arrays) to the user as the file `name`: a blob: link, clicked.
    S.save = function (name, parts) {
        const url = URL.createObjectURL(new Blob(parts, {type: "text/plain"}));
        const link = element("a");
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    };

    // The dialogue: text as the program wrote it, typed tokens marked apart. In a film each
    // step's part is its own block, so that the steps after the shown one can be hidden.
    class DialoguePane {
        constructor(pane) {
            this.pane = pane;
            this.block = pane;
        }

        clear() {
            this.pane.replaceChildren();
            this.block = this.pane;
        }

        newBlock() {
            this.block = element("span", "step-dialogue");
            this.pane.append(this.block);
            return this.block;
        }

        // A block of `pieces` ([typed, text], ...), not yet in the pane.
        blockOf(pieces) {
            const block = element("span", "step-dialogue");
            for (const [typed, text] of pieces) {
                if (typed) this.typed(text, block);
                else this.text(text, block);
            }
            return block;
        }

        nearBottom() {
            const pane = this.pane;
            return pane.scrollHeight - pane.scrollTop - pane.clientHeight < 40;
        }

        // Plain text joins the last text node, so a long session does not make one node a write.
        text(text, into = this.block) {
            if (!text) return;
            const last = into.lastChild;
            if (last && last.nodeType === Node.TEXT_NODE) last.appendData(S.visible(text));
            else into.append(S.visible(text));
        }

        typed(token, into = this.block) {
            into.append(element("kbd", "typed", S.visible(token)));
        }

        note(text, className, into = this.block) {
            into.append(element("span", className, S.visible(text)));
        }

        scrollToEnd() {
            this.pane.scrollTop = this.pane.scrollHeight;
        }
    }

    // The list of steps holds rows for the steps in view and this many more each way, the
    // space of the others kept by margins: stepping or scrolling touches a row or two, a
    // jump makes a few hundred, however long the session.
    const ROWS_AROUND = 100;

    // The steps: a list to click, previous and next buttons, a slider and a counter. It only
    // says which step is wanted (onSelect); the mode decides what showing it means.
    class StepControls {
        constructor(parts, onSelect) {
            this.parts = parts;      // {list, previous, next, slider, counter}
            this.onSelect = onSelect;
            this.steps = [];
            this.rows = new Map();   // step index -> its row, for the rows made
            this.first = 0;          // the rows made, first and last
            this.last = -1;
            this.rowHeight = 0;      // in pixels, measured from a row
            this.spaced = [];        // the rows whose margins stand for the others
            this.current = -1;
            parts.previous.addEventListener("click", () => this.select(this.current - 1));
            parts.next.addEventListener("click", () => this.select(this.current + 1));
            parts.slider.addEventListener("input", () => this.select(Number(parts.slider.value)));
            parts.list.addEventListener("click", (event) => {
                const item = event.target.closest("button[data-step]");
                if (item) this.select(Number(item.dataset.step));
            });
            let queued = false;
            let resized = false;
            const later = () => {
                if (queued) return;
                queued = true;
                requestAnimationFrame(() => {
                    queued = false;
                    if (resized) this.reveal();
                    resized = false;
                    this.render();
                });
            };
            parts.list.addEventListener("scroll", later);
            // Seen again after presentation, or resized with the window, whose font may change:
            // measured again, the shown step in view.
            new ResizeObserver(() => {
                this.rowHeight = 0;
                resized = true;
                later();
            }).observe(parts.list);
            this.update();
        }

        get count() {
            return this.steps.length;
        }

        add(steps) {
            for (const step of steps) this.steps.push(step);
            for (const row of this.rows.values()) row.setAttribute("aria-setsize", String(this.count));
            this.render();
            this.update();
        }

        row(index) {
            const step = this.steps[index];
            const item = element("li");
            item.setAttribute("aria-setsize", String(this.count));
            item.setAttribute("aria-posinset", String(index + 1));
            const button = element("button");
            button.type = "button";
            button.dataset.step = String(index);
            const name = S.visible(step.name) || "step";
            button.append(element("span", "step-number", String(step.number)),
                element("span", "step-name", name));
            button.title = `step ${step.number}: ${name}`;
            if (index === this.current) button.setAttribute("aria-current", "step");
            item.append(button);
            return item;
        }

        // Makes the rows in view and ROWS_AROUND more each way, unless those made already
        // reach half as far past the view; with the list out of sight, around the current step.
        render() {
            const list = this.parts.list;
            const count = this.count;
            if (count === 0) return;
            if (!this.rowHeight) {
                if (this.rows.size === 0) this.make(Math.max(0, this.current), Math.max(0, this.current));
                this.rowHeight = parseFloat(getComputedStyle(this.rows.values().next().value).height) || 20;
            }
            const height = this.rowHeight;
            const view = list.clientHeight;
            let from = Math.max(0, this.current);
            let to = from;
            if (view > 0) {
                from = Math.floor(list.scrollTop / height);
                to = Math.ceil((list.scrollTop + view) / height);
            }
            from = Math.max(0, Math.min(count - 1, from));
            to = Math.max(0, Math.min(count - 1, to));
            const reach = ROWS_AROUND / 2;
            const covered = this.first <= this.last && this.last < count &&
                (this.first === 0 || this.first <= from - reach) &&
                (this.last === count - 1 || this.last >= to + reach);
            if (!covered) this.make(Math.max(0, from - ROWS_AROUND), Math.min(count - 1, to + ROWS_AROUND));
            // The space of the rows not made: margins of the first and last rows made (the
            // list's own padding would make it taller).
            for (const row of this.spaced) row.style.margin = "";
            this.spaced = [this.rows.get(this.first), this.rows.get(this.last)];
            this.spaced[0].style.marginTop = `${this.first * height}px`;
            this.spaced[1].style.marginBottom = `${(count - 1 - this.last) * height}px`;
        }

        // The list holds the rows of steps first to last, in order, and no others.
        make(first, last) {
            const list = this.parts.list;
            for (const [index, row] of this.rows) {
                if (index < first || index > last) {
                    row.remove();
                    this.rows.delete(index);
                }
            }
            const made = (from, to) => {
                const fragment = document.createDocumentFragment();
                for (let index = from; index <= to; index += 1) {
                    const row = this.row(index);
                    this.rows.set(index, row);
                    fragment.append(row);
                }
                return fragment;
            };
            if (this.last < first || this.first > last || this.rows.size === 0) {
                list.replaceChildren(made(first, last));
            } else {
                if (first < this.first) list.prepend(made(first, this.first - 1));
                if (last > this.last) list.append(made(this.last + 1, last));
            }
            this.first = first;
            this.last = last;
        }

        select(index) {
            if (this.count === 0) return;
            const wanted = Math.max(0, Math.min(this.count - 1, index));
            if (wanted !== this.current) this.onSelect(wanted);
        }

        // Scrolls the list to the shown step's row, in its middle, unless the row is in view.
        reveal() {
            const list = this.parts.list;
            if (this.current < 0 || !this.rowHeight) this.render();
            const height = this.rowHeight;
            const view = list.clientHeight;
            const top = this.current * height;
            if (this.current >= 0 && view > 0 && (top < list.scrollTop || top + height > list.scrollTop + view)) {
                list.scrollTop = top - (view - height) / 2;
            }
        }

        // Marks `index` as the shown step (called by the mode once it shows it), scrolled
        // into the list's view.
        mark(index) {
            const old = this.rows.get(this.current);
            if (old) old.firstChild.removeAttribute("aria-current");
            this.current = index;
            this.reveal();
            this.render();
            const row = this.rows.get(index);
            if (row) row.firstChild.setAttribute("aria-current", "step");
            this.update();
        }

        update() {
            const {previous, next, slider, counter} = this.parts;
            const last = this.count - 1;
            previous.disabled = this.current <= 0;
            next.disabled = this.current < 0 || this.current >= last;
            slider.max = String(Math.max(0, last));
            slider.value = String(Math.max(0, this.current));
            slider.disabled = this.count < 2;
            counter.textContent = this.count ? `step ${this.current} of ${last}` : "no step yet";
        }

        // ←, →, Home and End, unless a text field or the slider has them.
        key(event) {
            if (event.altKey || event.ctrlKey || event.metaKey || typing(event)) return;
            const moves = {ArrowLeft: this.current - 1, ArrowRight: this.current + 1, Home: 0, End: this.count - 1};
            if (!(event.key in moves)) return;
            event.preventDefault();
            this.select(moves[event.key]);
        }
    }

    // A drawing under way is given up for a newer step after this long: every picture the
    // programs make is drawn by then, and a stopped worker takes as long to replace.
    const GIVE_UP_MS = 400;

    // The picture of a step as an image of the SVG that Graphviz makes. Drawing waits a
    // moment, so that holding → draws only where it stops; the last few pictures are kept.
    // Its size and place in the pane, and presentation, are the zoom's (zoom.js).
    class PicturePane {
        constructor(parts) {
            // {pane, caption, zoomIn, zoomOut, fit, actual, level, present}
            this.pane = parts.pane;
            this.caption = parts.caption;
            this.cache = new Map();  // step number -> {url, readable} of its SVG
            this.wanted = null;
            this.scheduled = false;
            this.textFit = null;     // made with Graphviz, at the first picture
            this.graphviz = null;    // once started
            this.drawing = null;     // {step} while one is drawn
            this.zoom = new S.Zoom(parts);
        }

        show(step) {
            this.wanted = step;
            this.caption.textContent = `step ${step.number} · ${S.visible(step.name)}`;
            this.caption.title = this.caption.textContent;
            const drawn = this.cache.get(step.number);
            if (drawn) {
                this.image(drawn, step);
                return;
            }
            // A drawing of another step that is taking long is given up for this one.
            if (this.drawing && this.drawing.step !== step && this.graphviz) this.graphviz.abandon(GIVE_UP_MS);
            if (!this.pane.querySelector("img")) this.message("drawing…", "waiting");
            else this.pane.classList.add("stale");
            if (!this.scheduled) {
                this.scheduled = true;
                setTimeout(() => this.draw(), 16);
            }
        }

        // Draws the wanted step, one drawing at a time: when one ends, the step wanted then.
        async draw() {
            this.scheduled = false;
            if (this.drawing) return;
            while (this.wanted && !this.cache.has(this.wanted.number)) {
                const step = this.wanted;
                this.drawing = {step};
                const drawn = await this.make(step);
                this.drawing = null;
                if (!drawn) continue;  // given up for a newer step
                if (drawn.unavailable) {
                    this.message("Pictures are unavailable: Graphviz could not be started " +
                        `(${drawn.unavailable}). The dialogue goes on without them.`, "error");
                    return;
                }
                this.keep(step.number, drawn);
                if (step === this.wanted) this.image(drawn, step);
            }
        }

        // The picture of `step`: {url, readable}, or {note, className} saying why there is
        // none, or {unavailable} without Graphviz, or null when given up for another step.
        async make(step) {
            try {
                this.graphviz = await S.graphviz();
            } catch (error) {
                return {unavailable: error.message || String(error)};
            }
            this.textFit = this.textFit || new S.TextFit(this.graphviz);
            let svg;
            try {
                svg = await this.textFit.fit(S.xmlSafe(await this.graphviz.renderString(step.dot)));
            } catch (error) {
                if (error instanceof S.Abandoned) return null;
                if (error instanceof S.Unavailable) return {unavailable: error.message};
                if (error instanceof S.TooLong) {
                    return {note: `Step ${step.number}'s picture took too long to draw: Graphviz was stopped ` +
                        `after ${S.TIME_LIMIT_MS / 1000} seconds. The other steps are drawn as usual.`, className: "error"};
                }
                return {note: `Graphviz cannot draw step ${step.number}: ${error.message || error}`, className: "error"};
            }
            try {
                svg = S.cleanSvg(svg);
            } catch (error) {
                return {note: `The picture of step ${step.number} cannot be shown: ${error.message}`, className: "error"};
            }
            return {url: URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"})), readable: S.readableScale(svg)};
        }

        keep(number, drawn) {
            this.cache.set(number, drawn);
            if (this.cache.size > 12) {
                const [oldest, old] = this.cache.entries().next().value;
                this.cache.delete(oldest);
                if (old.url) URL.revokeObjectURL(old.url);
            }
        }

        image(drawn, step) {
            // The most recently shown goes to the end of the cache's order.
            this.cache.delete(step.number);
            this.cache.set(step.number, drawn);
            if (drawn.note) {
                this.message(drawn.note, drawn.className);
                return;
            }
            const url = drawn.url;
            this.zoom.readable = drawn.readable;
            let img = this.pane.querySelector("img");
            if (!img) {
                img = element("img");
                img.draggable = false;
                img.addEventListener("load", () => {
                    this.zoom.layout();
                    this.pane.classList.remove("stale");
                });
                img.addEventListener("error", () => this.message(
                    `The picture of step ${this.wanted ? this.wanted.number : "?"} cannot be shown.`, "error"));
                this.pane.replaceChildren(img);
            }
            img.alt = `the structures after step ${step.number}: ${S.visible(step.name)}`;
            // Faded until the new picture is loaded and laid out at its zoom.
            if (img.src !== url) {
                this.pane.classList.add("stale");
                img.src = url;
            } else this.pane.classList.remove("stale");
        }

        message(text, className) {
            this.pane.classList.remove("stale");
            this.pane.replaceChildren(element("p", `picture-note ${className}`, text));
            this.zoom.level();
        }

        clear(text) {
            for (const drawn of this.cache.values()) if (drawn.url) URL.revokeObjectURL(drawn.url);
            this.cache.clear();
            this.wanted = null;
            this.caption.textContent = "";
            this.message(text, "waiting");
        }

        // The zoom's keys (zoom.js).
        key(event) {
            this.zoom.key(event);
        }
    }

    S.DialoguePane = DialoguePane;
    S.StepControls = StepControls;
    S.PicturePane = PicturePane;
})(window.Switchsim);
