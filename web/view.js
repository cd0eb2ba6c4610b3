// What both modes show: the dialogue pane, the step controls (list, buttons, slider) and
// the picture pane, which draws a step's graph with Graphviz only when it is shown.
"use strict";

(function (S) {
    // Graphviz, loaded once on first need: the global Viz if a script already defined it,
    // else the film's packed copy, else graphviz.js beside the page.
    let graphviz = null;

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = src;
            script.onload = () => resolve();
            script.onerror = () => reject(new Error(`cannot load ${src}`));
            document.head.append(script);
        });
    }

    async function loadGraphviz() {
        if (!window.Viz) {
            const packed = document.getElementById("switchsim-graphviz");
            if (packed) {
                const bytes = await S.unpack(packed);
                const url = URL.createObjectURL(new Blob([bytes], {type: "text/javascript"}));
                await loadScript(url);
                URL.revokeObjectURL(url);
            } else await loadScript("graphviz.js");
        }
        if (!window.Viz) throw new Error("Graphviz did not start");
        return window.Viz.instance();
    }

    S.graphviz = function () {
        if (!graphviz) graphviz = loadGraphviz();
        return graphviz;
    };

    function element(tag, className, text) {
        const made = document.createElement(tag);
        if (className) made.className = className;
        if (text !== undefined) made.textContent = text;
        return made;
    }
    S.element = element;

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

    // The steps: a list to click, previous and next buttons, a slider and a counter. It only
    // says which step is wanted (onSelect); the mode decides what showing it means.
    class StepControls {
        constructor(parts, onSelect) {
            this.parts = parts;      // {list, previous, next, slider, counter}
            this.onSelect = onSelect;
            this.items = [];
            this.current = -1;
            parts.previous.addEventListener("click", () => this.select(this.current - 1));
            parts.next.addEventListener("click", () => this.select(this.current + 1));
            parts.slider.addEventListener("input", () => this.select(Number(parts.slider.value)));
            parts.list.addEventListener("click", (event) => {
                const item = event.target.closest("button[data-step]");
                if (item) this.select(Number(item.dataset.step));
            });
            this.update();
        }

        get count() {
            return this.items.length;
        }

        add(steps) {
            const fragment = document.createDocumentFragment();
            for (const step of steps) {
                const item = element("li");
                const button = element("button");
                button.type = "button";
                button.dataset.step = String(this.items.length);
                button.append(element("span", "step-number", String(step.number)),
                    element("span", "step-name", step.name || "step"));
                button.title = `step ${step.number}: ${step.name}`;
                item.append(button);
                fragment.append(item);
                this.items.push(button);
            }
            this.parts.list.append(fragment);
            this.update();
        }

        select(index) {
            if (this.count === 0) return;
            const wanted = Math.max(0, Math.min(this.count - 1, index));
            if (wanted !== this.current) this.onSelect(wanted);
        }

        // Marks `index` as the shown step (called by the mode once it shows it).
        mark(index) {
            const old = this.items[this.current];
            if (old) old.removeAttribute("aria-current");
            this.current = index;
            const item = this.items[index];
            if (item) {
                item.setAttribute("aria-current", "step");
                const list = this.parts.list;
                const top = item.offsetTop;  // the list is the offset parent
                if (top < list.scrollTop || top + item.offsetHeight > list.scrollTop + list.clientHeight) {
                    list.scrollTop = top - list.clientHeight / 2;
                }
            }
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
            if (event.altKey || event.ctrlKey || event.metaKey) return;
            const target = event.target;
            if (target && (target.tagName === "INPUT" || target.tagName === "TEXTAREA")) return;
            const moves = {ArrowLeft: this.current - 1, ArrowRight: this.current + 1, Home: 0, End: this.count - 1};
            if (!(event.key in moves)) return;
            event.preventDefault();
            this.select(moves[event.key]);
        }
    }

    // The picture of a step as an image of the SVG that Graphviz makes. Drawing waits a
    // moment, so that holding → draws only where it stops; the last few pictures are kept.
    class PicturePane {
        constructor(pane, caption) {
            this.pane = pane;
            this.caption = caption;
            this.cache = new Map();  // step number -> object URL of its SVG
            this.wanted = null;
            this.scheduled = false;
            pane.addEventListener("click", (event) => {
                if (event.target.tagName === "IMG") pane.classList.toggle("actual-size");
            });
        }

        show(step, label) {
            this.wanted = step;
            this.caption.textContent = label;
            const url = this.cache.get(step.number);
            if (url) {
                this.image(url, step);
                return;
            }
            if (!this.pane.querySelector("img")) this.message("drawing…", "waiting");
            else this.pane.classList.add("stale");
            if (!this.scheduled) {
                this.scheduled = true;
                setTimeout(() => this.draw(), 16);
            }
        }

        async draw() {
            this.scheduled = false;
            const step = this.wanted;
            let viz;
            try {
                viz = await S.graphviz();
            } catch (error) {
                this.message(`The pictures cannot be drawn: ${error.message}`, "error");
                return;
            }
            if (step !== this.wanted) return;  // a newer step's draw is on its way
            if (this.cache.has(step.number)) return;  // shown from the cache meanwhile
            let url;
            try {
                const svg = viz.renderString(step.dot, {format: "svg"});
                url = URL.createObjectURL(new Blob([svg], {type: "image/svg+xml"}));
            } catch (error) {
                this.message(`Graphviz cannot draw step ${step.number}: ${error.message || error}`, "error");
                return;
            }
            this.keep(step.number, url);
            this.image(url, step);
        }

        keep(number, url) {
            this.cache.set(number, url);
            if (this.cache.size > 12) {
                const [oldest, oldUrl] = this.cache.entries().next().value;
                this.cache.delete(oldest);
                URL.revokeObjectURL(oldUrl);
            }
        }

        image(url, step) {
            // The most recently shown goes to the end of the cache's order.
            this.cache.delete(step.number);
            this.cache.set(step.number, url);
            let img = this.pane.querySelector("img");
            if (!img) {
                img = element("img");
                this.pane.replaceChildren(img);
            }
            img.alt = `the structures after step ${step.number}: ${step.name}`;
            img.src = url;
            this.pane.classList.remove("stale");
        }

        message(text, className) {
            this.pane.classList.remove("stale");
            this.pane.replaceChildren(element("p", `picture-note ${className}`, text));
        }

        clear(text) {
            for (const url of this.cache.values()) URL.revokeObjectURL(url);
            this.cache.clear();
            this.wanted = null;
            this.caption.textContent = "";
            this.message(text, "waiting");
        }
    }

    S.DialoguePane = DialoguePane;
    S.StepControls = StepControls;
    S.PicturePane = PicturePane;
})(window.Switchsim);
