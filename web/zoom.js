// The picture's size and place in its pane: fitted to the pane's width until the user zooms
// (buttons, keys, Ctrl+wheel at the pointer, a double-click), a chosen zoom kept for the
// next steps; moved by dragging; and presentation, the picture alone in the window.
"use strict";

(function (S) {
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
    S.readableScale = function (svg) {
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
    };

    // The zoom of the picture pane (view.js), which shows a picture as its only image.
    class Zoom {
        constructor(parts) {
            // {pane, zoomIn, zoomOut, fit, actual, level, present}
            this.parts = parts;
            this.pane = parts.pane;
            this.fitting = true;     // fit to the width, else `scale`
            this.scale = 1;
            this.shown = 1;          // the scale the picture has now
            this.readable = 1;       // the scale that makes the shown picture's labels READABLE
            this.presenting = false;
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
            if (on && document.activeElement && S.typing({target: document.activeElement})) document.activeElement.blur();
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
            if (event.altKey || event.ctrlKey || event.metaKey || S.typing(event)) return;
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

    S.Zoom = Zoom;
})(window.Switchsim);
