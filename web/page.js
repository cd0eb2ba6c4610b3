// The page's wiring: a film when the page carries one, else the program named in the
// address (?program=tollgate) running live, else the list of programs to choose from.
"use strict";

(function (S) {
    const byId = (id) => document.getElementById(id);

    const ui = {
        dialogue: byId("dialogue"),
        picture: {
            pane: byId("picture"),
            caption: byId("caption"),
            zoomIn: byId("zoom-in"),
            zoomOut: byId("zoom-out"),
            fit: byId("zoom-fit"),
            actual: byId("zoom-actual"),
            level: byId("zoom-level"),
            present: byId("present"),
        },
        steps: {
            list: byId("step-list"),
            previous: byId("previous"),
            next: byId("next"),
            slider: byId("slider"),
            counter: byId("counter"),
        },
        title(program, mode) {
            byId("title").textContent = program;
            byId("mode").textContent = mode;
            document.title = `${program} – switchsim ${mode}`;
        },
        fail(text) {
            const failure = byId("failure");
            failure.textContent = text;
            failure.hidden = false;
        },
        // A download offered in the bar: `bytes()` gives its parts when it is clicked.
        offer(id, name, bytes) {
            const button = byId(id);
            button.hidden = false;
            byId("downloads").hidden = false;
            button.addEventListener("click", () => S.save(name, bytes()));
        },
    };

    // Whatever the page's own code throws is said, so that the page never just stops.
    window.addEventListener("error", (event) => {
        if (/^ResizeObserver loop/.test(event.message)) return;  // the browser's notice, no fault
        ui.fail(`The page hit an error: ${event.message || event.error}`);
    });

    // The programs, as the list in the page names them.
    const programs = () => Array.from(document.querySelectorAll("#programs a"), (a) => a.textContent);

    function chooser() {
        byId("chooser").hidden = false;
    }

    // The live run of `name`: the dialogue with the input line under it, the pictures
    // beside, following the newest step unless the user went back to an earlier one.
    function live(name) {
        ui.title(name, "live");
        byId("workspace").hidden = false;
        byId("back").hidden = false;
        const form = byId("input-form");
        const line = byId("input-line");
        const send = byId("send");
        const endInput = byId("end-input");
        const status = byId("status");
        const latest = byId("latest");
        const restart = byId("restart");
        form.hidden = false;
        status.hidden = false;

        const dialogue = new S.DialoguePane(ui.dialogue);
        // Each step's part of the dialogue in its own block, as in a film, so that an earlier
        // step can be pointed at. The steps' dialogues, in order, are the dialogue itself, so
        // their lengths say where one step's part ends and the next one's begins.
        const blocks = [dialogue.newBlock()];
        const ends = [];   // where each known step's part ends, in characters
        let written = 0;   // characters of dialogue so far
        function place(text, typed) {
            while (text) {
                const end = ends[blocks.length - 1];
                if (end !== undefined && written >= end) {
                    blocks.push(dialogue.newBlock());
                    continue;
                }
                const piece = end === undefined ? text : text.slice(0, end - written);
                if (typed) dialogue.typed(piece);
                else dialogue.text(piece);
                written += piece.length;
                text = text.slice(piece.length);
            }
        }
        const picture = new S.PicturePane(ui.picture);
        picture.clear("The structures appear here after the start-up.");
        const steps = [];
        let following = true;
        const controls = new S.StepControls(ui.steps, (index) => {
            following = index === steps.length - 1;
            show(index);
        });
        let marked = null;  // the block of the step the user went back to
        function show(index) {
            const step = steps[index];
            controls.mark(index);
            picture.show(step);
            latest.hidden = following;
            if (marked) marked.classList.remove("current");
            marked = following ? null : blocks[index] || null;
            if (marked) {
                marked.classList.add("current");
                const pane = ui.dialogue;
                const rects = marked.getClientRects();
                if (rects.length) pane.scrollTop += rects[0].top - pane.getBoundingClientRect().top - 8;
            }
        }
        latest.addEventListener("click", () => {
            following = true;
            show(steps.length - 1);
        });

        // Output keeps the pane at its end unless the user scrolled up to read.
        function follow(write) {
            const atEnd = dialogue.nearBottom();
            write();
            if (atEnd) dialogue.scrollToEnd();
        }

        let player = null;
        const history = [];
        let recalled = 0;
        let lastError = "";  // the program's last error line, said with its exit status

        function setState(state, detail) {
            const open = state === "waiting" || state === "running";
            line.disabled = !open;
            send.disabled = !open;
            endInput.disabled = !open;
            status.className = `status ${state}`;
            const unread = player ? player.unread().trim() : "";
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
                follow(() => dialogue.note(`\n[${name} ended: exit status ${detail}]\n`, "ended"));
                restart.focus();
            }
            if (state === "failed") {
                ui.fail(detail);
                restart.focus();
            }
            restart.classList.toggle("primary", state === "ended" || state === "failed");
        }

        player = new S.Player(name, {
            output: (text) => follow(() => place(text, false)),
            typed: (token) => follow(() => place(token, true)),
            error: (text) => {
                if (!text) return;
                const lines = text.split("\n").filter((piece) => piece.trim());
                if (lines.length) lastError = S.visible(lines[lines.length - 1]);
                follow(() => dialogue.note(text, "error"));
            },
            fault: (error) => {
                const what = `The page could not show part of the output: ${error && error.message || error}`;
                ui.fail(what);
                dialogue.note(`\n[${what}]\n`, "error");
            },
            steps(added) {
                for (const step of added) ends.push((ends.length ? ends[ends.length - 1] : 0) + step.dialogue.length);
                steps.push(...added);
                controls.add(added);
                if (following) show(steps.length - 1);
            },
            state: setState,
        });

        form.addEventListener("submit", (event) => {
            event.preventDefault();
            const text = line.value;
            if (text.trim()) history.push(text);
            recalled = history.length;
            line.value = "";
            player.send(text);
        });
        line.addEventListener("keydown", (event) => {
            if (event.ctrlKey && (event.key === "d" || event.key === "D")) {
                event.preventDefault();
                if (line.value) player.send(line.value);
                line.value = "";
                player.endInput();
            } else if (event.key === "ArrowUp" && recalled > 0) {
                event.preventDefault();
                recalled -= 1;
                line.value = history[recalled];
            } else if (event.key === "ArrowDown" && recalled < history.length) {
                event.preventDefault();
                recalled += 1;
                line.value = recalled < history.length ? history[recalled] : "";
            }
        });
        endInput.addEventListener("click", () => player.endInput());
        restart.addEventListener("click", () => window.location.reload());
        document.addEventListener("keydown", (event) => {
            controls.key(event);
            picture.key(event);
        });
        ui.offer("download-pictures", `${name}-session.dot`, () => player.picturesBytes);
        ui.offer("download-input", `${name}-input.txt`, () => player.sent);
        player.start();
    }

    function film(element) {
        byId("home").removeAttribute("href");
        byId("workspace").hidden = false;
        document.body.classList.add("film");
        S.playFilm(element, ui);
    }

    // After the whole document is read: a film's packed elements may follow the scripts.
    function start() {
        const packed = byId("switchsim-film");
        const wanted = new URLSearchParams(window.location.search).get("program");
        if (packed) film(packed);
        else if (wanted && programs().includes(wanted)) live(wanted);
        else {
            if (wanted) ui.fail(`There is no program called “${wanted}”; these are the ten.`);
            chooser();
        }
    }
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
    else start();
})(window.Switchsim);
