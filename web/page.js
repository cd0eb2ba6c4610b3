// The page's wiring: a film when the page carries one (film.js), else the program named in
// the address (?program=tollgate) running live (live.js), else the list of programs to
// choose from.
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
        // The live session's own: the input line and its buttons, its status, "newest".
        live: {
            form: byId("input-form"),
            line: byId("input-line"),
            send: byId("send"),
            endInput: byId("end-input"),
            restart: byId("restart"),
            status: byId("status"),
            latest: byId("latest"),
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

    // The live run of `name` (live.js).
    function live(name) {
        ui.title(name, "live");
        byId("workspace").hidden = false;
        byId("back").hidden = false;
        new S.Live(ui, name).start();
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
