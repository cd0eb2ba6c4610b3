// What both modes show: the dialogue pane, the step controls (list, buttons, slider) and
// the picture pane, which has a step's graph drawn (drawing.js) only when it is shown.
"use strict";

(function (S) {
    function element(tag, className, text) {
        const made = document.createElement(tag);
        if (className) made.className = className;
        if (text !== undefined) made.textContent = text;
        return made;
    }
    S.element = element;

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

    // The zoom levels the buttons and keys go through; the wheel goes between them.
    const ZOOMS = [0.25, 0.33, 0.5, 0.67, 0.8, 1, 1.25, 1.5, 2, 3, 4, 6, 8];
    const ZOOM_MIN = ZOOMS[0];
    const ZOOM_MAX = ZOOMS[ZOOMS.length - 1];
    // Fitting to the width never enlarges past this: a tiny picture's labels stay a size.
    const FIT_MAX = 1.5;
    // The size in pixels a label is read at, from the back of a room: zooming in from a
    // picture fitted smaller goes at once to the zoom that gives its labels this size.
    const READABLE = 12;

    // The scale at which most of an SVG's text is READABLE pixels high (Graphviz writes
    // sizes in points, 4/3 of a pixel at actual size).
    function readableScale(svg) {
        const counts = new Map();
        for (const [, size] of svg.matchAll(/<text[^>]* font-size="([\d.]+)"/g)) {
            counts.set(size, (counts.get(size) || 0) + 1);
        }
        let common = 14;
        let most = 0;
        for (const [size, count] of counts) {
            if (count > most) [common, most] = [Number(size), count];
        }
        return READABLE / (common * 4 / 3);
    }

    function typing(event) {
        const target = event.target;
        return target && (target.tagName === "INPUT" || target.tagName === "TEXTAREA");
    }

    // A drawing under way is given up for a newer step after this long: every picture the
    // programs make is drawn by then, and a stopped worker takes as long to replace.
    const GIVE_UP_MS = 400;

    // The picture of a step as an image of the SVG that Graphviz makes. Drawing waits a
    // moment, so that holding → draws only where it stops; the last few pictures are kept.
    // The picture fits the pane's width until the user zooms; a chosen zoom stays for the
    // next steps. Dragging moves it; presentation shows it alone in the window.
    class PicturePane {
        constructor(parts) {
            // {pane, caption, zoomIn, zoomOut, fit, actual, level, present}
            this.parts = parts;
            this.pane = parts.pane;
            this.caption = parts.caption;
            this.cache = new Map();  // step number -> {url, readable} of its SVG
            this.wanted = null;
            this.scheduled = false;
            this.fitting = true;     // fit to the width, else `scale`
            this.scale = 1;
            this.shown = 1;          // the scale the picture has now
            this.readable = 1;       // the scale that makes the shown picture's labels READABLE
            this.presenting = false;
            this.textFit = null;     // made with Graphviz, at the first picture
            this.graphviz = null;    // once started
            this.drawing = null;     // {step} while one is drawn
            parts.zoomIn.addEventListener("click", () => this.zoomIn());
            parts.zoomOut.addEventListener("click", () => this.zoomOut());
            parts.fit.addEventListener("click", () => this.fit());
            parts.actual.addEventListener("click", () => this.zoomTo(1));
            parts.present.addEventListener("click", () => this.present(!this.presenting));
            this.pane.addEventListener("wheel", (event) => this.wheel(event), {passive: false});
            this.pane.addEventListener("dblclick", (event) => {
                if (!this.drawn()) return;
                if (this.fitting) this.zoomTo(1, event.clientX, event.clientY);
                else this.fit();
            });
            this.dragging();
            // Fitting follows the pane's width: the window, presentation, the scroll bar.
            let queued = false;
            new ResizeObserver(() => {
                if (!this.fitting || queued) return;
                queued = true;
                requestAnimationFrame(() => {
                    queued = false;
                    if (this.fitting) this.layout();
                });
            }).observe(this.pane);
            this.level();
        }

        drawn() {
            const img = this.pane.firstElementChild;
            return img && img.tagName === "IMG" && img.naturalWidth > 0 ? img : null;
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
            return {url: URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"})), readable: readableScale(svg)};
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
            this.readable = drawn.readable;
            let img = this.pane.querySelector("img");
            if (!img) {
                img = element("img");
                img.draggable = false;
                img.addEventListener("load", () => {
                    this.layout();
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
            this.level();
        }

        clear(text) {
            for (const drawn of this.cache.values()) if (drawn.url) URL.revokeObjectURL(drawn.url);
            this.cache.clear();
            this.wanted = null;
            this.caption.textContent = "";
            this.message(text, "waiting");
        }

        // The picture at its scale: the chosen one, or the pane's width (see FIT_MAX).
        layout() {
            const img = this.drawn();
            if (img) {
                const style = getComputedStyle(this.pane);
                const room = this.pane.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
                // A fit may be smaller than the smallest zoom: the whole picture, to be zoomed in.
                const scale = this.fitting ? Math.min(FIT_MAX, room / img.naturalWidth) : this.scale;
                this.shown = scale;
                img.style.width = `${img.naturalWidth * scale}px`;
                img.style.height = `${img.naturalHeight * scale}px`;
            }
            this.level();
        }

        level() {
            const {level, zoomIn, zoomOut, fit, actual} = this.parts;
            const img = this.drawn();
            const percent = `${Math.round(this.shown * 100)}%`;
            level.textContent = !img ? "" : this.fitting ? `fit ${percent}` : percent;
            zoomIn.disabled = !img || this.shown >= ZOOM_MAX - 1e-9;
            zoomOut.disabled = !img || this.shown <= ZOOM_MIN + 1e-9;
            fit.disabled = !img;
            actual.disabled = !img;
            fit.setAttribute("aria-pressed", String(this.fitting));
            this.pane.classList.toggle("movable", !!img &&
                (this.pane.scrollWidth > this.pane.clientWidth || this.pane.scrollHeight > this.pane.clientHeight));
        }

        fit() {
            this.fitting = true;
            this.layout();
        }

        // Zooms to `scale`, keeping the point under (x, y) (the pane's middle if not given)
        // where it is.
        zoomTo(scale, x, y) {
            const img = this.drawn();
            if (!img) return;
            const pane = this.pane;
            const box = pane.getBoundingClientRect();
            // The point, in the pane's view, kept within the picture's part in view: its
            // middle when no point is given.
            const left = Math.max(0, img.offsetLeft - pane.scrollLeft);
            const top = Math.max(0, img.offsetTop - pane.scrollTop);
            const right = Math.min(pane.clientWidth, img.offsetLeft + img.offsetWidth - pane.scrollLeft);
            const bottom = Math.min(pane.clientHeight, img.offsetTop + img.offsetHeight - pane.scrollTop);
            const within = (value, low, high) => Math.max(low, Math.min(high, value));
            // A picture wholly in view grows from its top left corner, where it is read from.
            const whole = pane.scrollWidth <= pane.clientWidth && pane.scrollHeight <= pane.clientHeight;
            const ax = x !== undefined ? within(x - box.left - pane.clientLeft, left, right)
                : whole ? left : (left + right) / 2;
            const ay = y !== undefined ? within(y - box.top - pane.clientTop, top, bottom)
                : whole ? top : (top + bottom) / 2;
            const px = (pane.scrollLeft + ax - img.offsetLeft) / this.shown;
            const py = (pane.scrollTop + ay - img.offsetTop) / this.shown;
            this.fitting = false;
            this.scale = Math.max(ZOOM_MIN, Math.min(ZOOM_MAX, scale));
            this.layout();
            pane.scrollLeft = px * this.shown + img.offsetLeft - ax;
            pane.scrollTop = py * this.shown + img.offsetTop - ay;
            this.level();
        }

        // From a fit too small to read, one step in makes the labels readable.
        zoomIn() {
            const least = this.fitting ? Math.max(this.shown * 1.01, Math.min(this.readable, 1)) : this.shown * 1.01;
            this.zoomTo(ZOOMS.find((zoom) => zoom >= least) || ZOOM_MAX);
        }

        zoomOut() {
            if (this.shown <= ZOOM_MIN) return;
            this.zoomTo(ZOOMS.slice().reverse().find((zoom) => zoom < this.shown / 1.01) || ZOOM_MIN);
        }

        // Ctrl (⌘) and the wheel, or a touchpad's pinch, zoom at the pointer; the wheel
        // alone scrolls.
        wheel(event) {
            if (!(event.ctrlKey || event.metaKey) || !this.drawn()) return;
            event.preventDefault();
            const lines = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 400 : 1;
            this.zoomTo(this.shown * Math.exp(-event.deltaY * lines / 400), event.clientX, event.clientY);
        }

        // A press on the picture and a move scroll the pane with it.
        dragging() {
            const pane = this.pane;
            let from = null;
            pane.addEventListener("pointerdown", (event) => {
                if (event.button !== 0 || !this.drawn()) return;
                from = {x: event.clientX, y: event.clientY, left: pane.scrollLeft, top: pane.scrollTop};
                pane.setPointerCapture(event.pointerId);
                pane.classList.add("dragged");
            });
            pane.addEventListener("pointermove", (event) => {
                if (!from) return;
                pane.scrollLeft = from.left - (event.clientX - from.x);
                pane.scrollTop = from.top - (event.clientY - from.y);
            });
            const stop = () => {
                from = null;
                pane.classList.remove("dragged");
            };
            pane.addEventListener("pointerup", stop);
            pane.addEventListener("pointercancel", stop);
        }

        // Presentation: the picture alone in the window, the step's name large above it.
        present(on) {
            this.presenting = on;
            document.body.classList.toggle("presenting", on);
            const button = this.parts.present;
            button.setAttribute("aria-pressed", String(on));
            button.textContent = on ? "leave (Esc)" : "present";
            if (on && document.activeElement && typing({target: document.activeElement})) document.activeElement.blur();
            this.layout();
        }

        // +, − (and =, _), 0 for the width, 1 for the actual size, P or F for
        // presentation, Escape to leave it; not while a text field has the keys.
        key(event) {
            if (event.key === "Escape" && this.presenting) {
                event.preventDefault();
                this.present(false);
                return;
            }
            if (event.altKey || event.ctrlKey || event.metaKey || typing(event)) return;
            const actions = {
                "+": () => this.zoomIn(), "=": () => this.zoomIn(),
                "-": () => this.zoomOut(), "_": () => this.zoomOut(),
                "0": () => this.fit(), "1": () => this.zoomTo(1),
                "p": () => this.present(!this.presenting), "f": () => this.present(!this.presenting),
            };
            const action = actions[event.key.length === 1 ? event.key.toLowerCase() : event.key];
            if (!action) return;
            event.preventDefault();
            action();
        }
    }

    S.DialoguePane = DialoguePane;
    S.StepControls = StepControls;
    S.PicturePane = PicturePane;
})(window.Switchsim);
