// The live session: one program run by a Player (player.js), the dialogue with the input
// line under it, the pictures beside, following the newest step unless the user went back
// to an earlier one.
"use strict";

(function (S) {
    class Live {
        // `ui`: the page's parts (page.js); `name`: the program, one of the ten.
        constructor(ui, name) {
            this.ui = ui;
            this.name = name;
            const {form, status} = ui.live;
            form.hidden = false;
            status.hidden = false;

            this.dialogue = new S.DialoguePane(ui.dialogue);
            // Each step's part of the dialogue in its own block, as in a film, so that an
            // earlier step can be pointed at. The steps' dialogues, in order, are the dialogue
            // itself, so their lengths say where one step's part ends and the next one's begins.
            this.blocks = [this.dialogue.newBlock()];
            this.ends = [];     // where each known step's part ends, in characters
            this.written = 0;   // characters of dialogue so far
            this.picture = new S.PicturePane(ui.picture);
            this.picture.clear("The structures appear here after the start-up.");
            this.steps = [];
            this.following = true;
            this.controls = new S.StepControls(ui.steps, (index) => {
                this.following = index === this.steps.length - 1;
                this.show(index);
            });
            this.marked = null;  // the block of the step the user went back to
            ui.live.latest.addEventListener("click", () => {
                this.following = true;
                this.show(this.steps.length - 1);
            });

            this.history = [];
            this.recalled = 0;
            this.lastError = "";  // the program's last error line, said with its exit status
            this.player = new S.Player(name, {
                output: (text) => this.follow(() => this.place(text, false)),
                typed: (token) => this.follow(() => this.place(token, true)),
                error: (text) => {
                    if (!text) return;
                    const lines = text.split("\n").filter((piece) => piece.trim());
                    if (lines.length) this.lastError = S.visible(lines[lines.length - 1]);
                    this.follow(() => this.dialogue.note(text, "error"));
                },
                fault: (error) => {
                    const what = `The page could not show part of the output: ${error && error.message || error}`;
                    ui.fail(what);
                    this.dialogue.note(`\n[${what}]\n`, "error");
                },
                steps: (added) => {
                    const ends = this.ends;
                    for (const step of added) ends.push((ends.length ? ends[ends.length - 1] : 0) + step.dialogue.length);
                    this.steps.push(...added);
                    this.controls.add(added);
                    if (this.following) this.show(this.steps.length - 1);
                },
                state: (state, detail) => this.setState(state, detail),
            });
            this.listen();
            ui.offer("download-pictures", `${name}-session.dot`, () => this.player.picturesBytes);
            ui.offer("download-input", `${name}-input.txt`, () => this.player.sent);
        }

        start() {
            this.player.start();
        }

        // The input line, its buttons and the keys of the steps and the picture.
        listen() {
            const {form, line, endInput, restart} = this.ui.live;
            const player = this.player;
            const history = this.history;
            form.addEventListener("submit", (event) => {
                event.preventDefault();
                const text = line.value;
                if (text.trim()) history.push(text);
                this.recalled = history.length;
                line.value = "";
                player.send(text);
            });
            line.addEventListener("keydown", (event) => {
                if (event.ctrlKey && (event.key === "d" || event.key === "D")) {
                    event.preventDefault();
                    if (line.value) player.send(line.value);
                    line.value = "";
                    player.endInput();
                } else if (event.key === "ArrowUp" && this.recalled > 0) {
                    event.preventDefault();
                    this.recalled -= 1;
                    line.value = history[this.recalled];
                } else if (event.key === "ArrowDown" && this.recalled < history.length) {
                    event.preventDefault();
                    this.recalled += 1;
                    line.value = this.recalled < history.length ? history[this.recalled] : "";
                }
            });
            endInput.addEventListener("click", () => player.endInput());
            restart.addEventListener("click", () => window.location.reload());
            document.addEventListener("keydown", (event) => {
                this.controls.key(event);
                this.picture.key(event);
            });
        }

        // Output goes to the block of its step: a new block begins where the step before ends.
        place(text, typed) {
            const blocks = this.blocks;
            while (text) {
                const end = this.ends[blocks.length - 1];
                if (end !== undefined && this.written >= end) {
                    blocks.push(this.dialogue.newBlock());
                    continue;
                }
                const piece = end === undefined ? text : text.slice(0, end - this.written);
                if (typed) this.dialogue.typed(piece);
                else this.dialogue.text(piece);
                this.written += piece.length;
                text = text.slice(piece.length);
            }
        }

        show(index) {
            const step = this.steps[index];
            this.controls.mark(index);
            this.picture.show(step);
            this.ui.live.latest.hidden = this.following;
            if (this.marked) this.marked.classList.remove("current");
            this.marked = this.following ? null : this.blocks[index] || null;
            if (this.marked) {
                this.marked.classList.add("current");
                const pane = this.ui.dialogue;
                const rects = this.marked.getClientRects();
                if (rects.length) pane.scrollTop += rects[0].top - pane.getBoundingClientRect().top - 8;
            }
        }

        // Output keeps the pane at its end unless the user scrolled up to read.
        follow(write) {
            const atEnd = this.dialogue.nearBottom();
            write();
            if (atEnd) this.dialogue.scrollToEnd();
        }

        setState(state, detail) {
            const {line, send, endInput, status, restart} = this.ui.live;
            const name = this.name;
            const open = state === "waiting" || state === "running";
            line.disabled = !open;
            send.disabled = !open;
            endInput.disabled = !open;
            status.className = `status ${state}`;
            const unread = this.player ? this.player.unread().trim() : "";
            const lastError = this.lastError;
            const why = detail === 1 && lastError ? `: ${lastError}` : detail === 2 ? ": a bad option" : "";
            const texts = {
                loading: `loading ${name}…`,
                running: unread ? `running; not read yet: ${S.visible(unread)}` : "running…",
                waiting: "waiting for your answer: type it and press Enter",
                ended: `${name} ended: exit status ${detail}${why}. “Run again” starts it anew.`,
                failed: `${detail}. “Run again” starts it anew.`,
            };
            status.textContent = texts[state];
            // Graphviz starts in its worker while the user reads the first prompt.
            if (state === "waiting") S.graphviz().catch(() => {});
            if (state === "waiting" && document.activeElement !== line) line.focus();
            if (state === "ended") {
                this.follow(() => this.dialogue.note(`\n[${name} ended: exit status ${detail}]\n`, "ended"));
                restart.focus();
            }
            if (state === "failed") {
                this.ui.fail(detail);
                restart.focus();
            }
            restart.classList.toggle("primary", state === "ended" || state === "failed");
        }
    }

    S.Live = Live;
})(window.Switchsim);
