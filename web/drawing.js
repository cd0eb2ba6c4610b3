// Drawing a step's graph. Graphviz runs in a worker of its own, so that a graph it takes
// long over leaves the page answering; a drawing that runs past the time limit is given
// up and the worker replaced. What Graphviz returns is cleaned down to the SVG it draws
// with before the page makes an image of it, whatever the graph asked for.
"use strict";

(function (S) {
    // A picture that takes Graphviz longer than this is not drawn. The programs' pictures
    // draw in a fraction of a second, the largest well under one; a few hundred nodes
    // with splines=ortho can take minutes.
    const TIME_LIMIT_MS = 5000;

    // Why a drawing did not end with a picture, other than Graphviz's own complaint.
    class Stopped extends Error {}
    class TooLong extends Stopped {}     // past the time limit
    class Abandoned extends Stopped {}   // given up for a newer one
    class Unavailable extends Stopped {} // Graphviz cannot be started

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = src;
            script.onload = () => resolve();
            script.onerror = () => reject(new Error(`cannot load ${src}`));
            document.head.append(script);
        });
    }

    // The text of graphviz.js (the function SwitchsimGraphviz): a film's packed copy, else
    // the function as graphviz.js beside the page defines it.
    async function graphvizText() {
        const packed = document.getElementById("switchsim-graphviz");
        if (packed) return S.unpack(packed);
        if (typeof window.SwitchsimGraphviz !== "function") await loadScript("graphviz.js");
        if (typeof window.SwitchsimGraphviz !== "function") throw new Error("graphviz.js defines no Graphviz");
        return Function.prototype.toString.call(window.SwitchsimGraphviz);
    }

    // The worker's own part, run there after Graphviz's script has defined Viz.
    function worker() {
        const started = self.Viz.instance();
        started.then(() => self.postMessage({ready: true}),
            (error) => self.postMessage({failed: String(error && error.message || error)}));
        self.onmessage = async (event) => {
            const {id, dot, format} = event.data;
            const viz = await started;
            try {
                const result = format === "json" ? viz.renderJSON(dot) : viz.renderString(dot, {format: "svg"});
                self.postMessage({id, result});
            } catch (error) {
                // Graphviz's complaint about a graph is an Error; a trap or an abort of its
                // WebAssembly (a RuntimeError) leaves it unusable.
                const broken = !(error instanceof Error) || error.name !== "Error";
                self.postMessage({id, error: String(error && error.message || error), broken});
            }
        };
    }

    // Graphviz in a worker: one drawing at a time, each within the time limit, counted
    // from when the worker has it; a worker that ran out of time or broke is replaced
    // before the next drawing.
    class Graphviz {
        constructor(url) {
            this.url = url;
            this.worker = null;
            this.ready = false;
            this.queue = [];
            this.job = null;         // the drawing the worker has
            this.lastId = 0;
            this.failure = null;     // why Graphviz cannot be started, once known
            this.whenReady = null;   // {resolve, reject} of started()
        }

        // A promise of the first worker's readiness, rejected if Graphviz cannot start.
        started() {
            return new Promise((resolve, reject) => {
                this.whenReady = {resolve, reject};
                this.start();
            });
        }

        start() {
            this.ready = false;
            try {
                this.worker = new Worker(this.url);
            } catch (error) {
                this.worker = null;
                this.fail(error.message || String(error));
                return;
            }
            const worker = this.worker;
            worker.onmessage = (event) => this.answer(worker, event.data);
            worker.onerror = (event) => {
                event.preventDefault();
                if (worker === this.worker) this.fail(event.message || "its script failed");
            };
        }

        renderString(dot) {
            return this.render(dot, "svg");
        }

        renderJSON(dot) {
            return this.render(dot, "json");
        }

        render(dot, format) {
            if (this.failure) return Promise.reject(new Unavailable(this.failure));
            return new Promise((resolve, reject) => {
                this.queue.push({dot, format, resolve, reject});
                this.next();
            });
        }

        next() {
            if (this.job || this.queue.length === 0 || this.failure) return;
            if (!this.worker) this.start();
            if (!this.ready) return;
            const job = this.queue.shift();
            this.lastId += 1;
            job.id = this.lastId;
            job.since = performance.now();
            job.timer = setTimeout(() => this.stop(new TooLong(`more than ${TIME_LIMIT_MS / 1000} s`)), TIME_LIMIT_MS);
            this.job = job;
            this.worker.postMessage({id: job.id, dot: job.dot, format: job.format});
        }

        answer(worker, data) {
            if (worker !== this.worker) return;
            if (data.ready) {
                this.ready = true;
                if (this.whenReady) this.whenReady.resolve(this);
                this.whenReady = null;
                this.next();
                return;
            }
            if (data.failed !== undefined) {
                this.fail(data.failed);
                return;
            }
            const job = this.job;
            if (!job || data.id !== job.id) return;
            clearTimeout(job.timer);
            this.job = null;
            if (data.broken) this.replace();
            if (data.error !== undefined) job.reject(new Error(data.error));
            else job.resolve(data.result);
            this.next();
        }

        // Ends the drawing under way with `error`, and its worker with it.
        stop(error) {
            const job = this.job;
            if (!job) return;
            clearTimeout(job.timer);
            this.job = null;
            this.replace();
            job.reject(error);
            this.next();
        }

        // Gives up the drawing under way if it has taken longer than `ms` so far.
        abandon(ms) {
            if (this.job && performance.now() - this.job.since > ms) this.stop(new Abandoned("given up"));
        }

        replace() {
            if (this.worker) this.worker.terminate();
            this.worker = null;
            this.ready = false;
        }

        fail(why) {
            this.failure = why;
            this.replace();
            const waiting = this.job ? [this.job, ...this.queue] : this.queue;
            if (this.job) clearTimeout(this.job.timer);
            this.job = null;
            this.queue = [];
            for (const job of waiting) job.reject(new Unavailable(why));
            if (this.whenReady) this.whenReady.reject(new Unavailable(why));
            this.whenReady = null;
        }
    }

    async function startGraphviz() {
        const text = await graphvizText();
        const url = URL.createObjectURL(new Blob(
            [text, `\n;SwitchsimGraphviz.call(self);\n(${worker})();\n`], {type: "text/javascript"}));
        return new Graphviz(url).started();
    }

    // Graphviz, started once on first need: a promise of an object whose renderString(dot)
    // and renderJSON(dot) are promises of what Viz's own give.
    let graphviz = null;
    S.graphviz = function () {
        if (!graphviz) graphviz = startGraphviz();
        return graphviz;
    };

    // What Graphviz's SVG is made of: groups, shapes, texts, titles and gradients. Nothing
    // else is kept: no script, style, foreignObject, image or use. A link (<a>, made by a
    // URL, href or tooltip) gives way to what it holds.
    const SVG = "http://www.w3.org/2000/svg";
    const XML = "http://www.w3.org/XML/1998/namespace";
    const ELEMENTS = new Set(["svg", "g", "title", "polygon", "polyline", "ellipse", "path", "text",
        "defs", "linearGradient", "radialGradient", "stop"]);
    const ATTRIBUTES = new Set(["width", "height", "viewBox", "id", "class", "transform",
        "points", "d", "cx", "cy", "rx", "ry", "r", "fx", "fy", "x", "y", "x1", "y1", "x2", "y2",
        "offset", "gradientUnits", "fill", "fill-opacity", "stroke", "stroke-width", "stroke-opacity",
        "stroke-dasharray", "text-anchor", "font-family", "font-size", "font-style", "font-weight",
        "text-decoration", "baseline-shift"]);
    // A fill or a stroke may name a gradient of the picture's own, by its id.
    const LOCAL_PAINT = /^url\(#[\w.:-]+\)$/;
    // scale(...) rotate(...) translate(...), which reach nothing.
    const TRANSFORM = /^[a-z\d\s().,+-]*$/i;
    const STOP_STYLE = new Set(["stop-color", "stop-opacity"]);

    // A value that names nothing outside the picture: no function (url(), image()...) but
    // a fill's or stroke's own gradient, and no CSS escape that could spell one.
    function safeValue(name, value) {
        if (value.includes("\\")) return false;
        if (!value.includes("(")) return true;
        if (name === "fill" || name === "stroke") return LOCAL_PAINT.test(value.trim());
        return name === "transform" && TRANSFORM.test(value) && !/url/i.test(value);
    }

    // A gradient stop's style="stop-color:red;stop-opacity:1.;": those two, plain values.
    function stopStyle(value) {
        const kept = [];
        for (const declaration of value.split(";")) {
            const colon = declaration.indexOf(":");
            if (colon < 0) continue;
            const name = declaration.slice(0, colon).trim().toLowerCase();
            const setting = declaration.slice(colon + 1).trim();
            if (STOP_STYLE.has(name) && /^[#\w.%\s-]*$/.test(setting)) kept.push(`${name}:${setting};`);
        }
        return kept.join("");
    }

    function copyAttributes(from, to) {
        for (const attribute of from.attributes) {
            const {namespaceURI, localName, value} = attribute;
            if (namespaceURI === XML && localName === "space") {
                if (value === "preserve" || value === "default") to.setAttributeNS(XML, "xml:space", value);
            } else if (namespaceURI !== null) {
                continue;
            } else if (localName === "style" && from.localName === "stop") {
                const style = stopStyle(value);
                if (style) to.setAttribute("style", style);
            } else if (ATTRIBUTES.has(localName) && safeValue(localName, value)) {
                to.setAttribute(localName, value);
            }
        }
    }

    function copyChildren(from, to, document) {
        for (const node of from.childNodes) {
            if (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.CDATA_SECTION_NODE) {
                to.append(document.createTextNode(node.data));
            } else if (node.nodeType === Node.ELEMENT_NODE && node.namespaceURI === SVG) {
                if (node.localName === "a") copyChildren(node, to, document);
                else if (ELEMENTS.has(node.localName)) {
                    const copy = document.createElementNS(SVG, node.localName);
                    copyAttributes(node, copy);
                    to.append(copy);
                    copyChildren(node, copy, document);
                }
            }
        }
    }

    // The SVG text `svg` rebuilt from what Graphviz draws with (above), nothing else: an
    // image of it, opened as a document of its own, runs nothing and loads nothing.
    function cleanSvg(svg) {
        const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
        const root = parsed.documentElement;
        if (parsed.getElementsByTagNameNS("*", "parsererror").length > 0 ||
            root.namespaceURI !== SVG || root.localName !== "svg") {
            throw new Error("Graphviz's SVG is not well-formed");
        }
        const clean = document.implementation.createDocument(SVG, "svg", null);
        copyAttributes(root, clean.documentElement);
        copyChildren(root, clean.documentElement, clean);
        return new XMLSerializer().serializeToString(clean);
    }

    Object.assign(S, {TIME_LIMIT_MS, Stopped, TooLong, Abandoned, Unavailable, cleanSvg});
})(window.Switchsim);
