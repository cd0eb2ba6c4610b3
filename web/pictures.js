// The pictures stream read into steps: a program's --pictures file, whole (a film) or as
// the program writes it (a live run), each step with its name, the tokens it read, its
// dialogue and its Graphviz text. Also the byte helpers both modes need.
"use strict";

window.Switchsim = window.Switchsim || {};

(function (S) {
    const HEADER = /^\/\/ switchsim pictures: ([a-z]+)$/;
    // The name may hold any character typed but the new line, U+2028 and U+2029 too.
    const STEP = /^\/\/ step (\d+): (.*)$/s;
    const GRAPH = "digraph ";
    // What may begin a step's next line after its header, its "//>" line, a "//|" line and
    // a "//+" line; its graph's first line may follow any of them.
    const FOLLOWERS = {tokens: ["//>", "//|", "//+", GRAPH], dialogue: ["//|", "//+", GRAPH], prompt: [GRAPH]};

    // Reads pictures text given in pieces of any size; `push` returns the steps that the
    // piece finished. A step is finished when its graph closes (a line "}" alone), so a
    // file cut mid-step keeps its finished steps, and an unfinished one is never shown.
    // The grammar is tools/switchsim-film's, which checks a file before it is filmed:
    // anything out of place is refused, but for the end of a file cut inside a step
    // (its last line possibly cut short), which is the beginning of a step as written.
    // A file whose first line ends in CR LF has its lines' CRs dropped, as the tool does.
    class PicturesParser {
        constructor() {
            this.program = null;
            this.rest = "";          // the last line's start, until its newline comes
            this.lineNumber = 0;
            this.step = null;        // the step being read
            this.state = "header";   // or tokens, dialogue, prompt (after "//+"), graph
            this.crlf = false;
            this.count = 0;          // steps finished so far
        }

        push(text) {
            const lines = (this.rest + text).split("\n");
            this.rest = lines.pop();
            const finished = [];
            for (const line of lines) {
                const step = this.line(line, false);
                if (step) finished.push(step);
            }
            return finished;
        }

        // The end of the stream: a last line without its newline is read as a line, or as
        // the beginning of one, cut short.
        end() {
            const last = this.rest;
            this.rest = "";
            const step = last ? this.line(last, true) : null;
            return step ? [step] : [];
        }

        fail(what) {
            throw new Error(`line ${this.lineNumber}: ${what}`);
        }

        line(text, cut) {
            this.lineNumber += 1;
            if (this.program === null) {
                this.crlf = text.endsWith("\r");
                const first = HEADER.exec(this.crlf ? text.slice(0, -1) : text);
                if (!first) this.fail("not a switchsim pictures file");
                this.program = first[1];
                return null;
            }
            const line = this.crlf && text.endsWith("\r") ? text.slice(0, -1) : text;
            if (this.state === "graph") {
                if (line.startsWith("// step ") || line.startsWith(GRAPH)) {
                    this.fail(`step ${this.step.number} ends before its graph closes`);
                }
                this.step.dot.push(line);
                return line === "}" ? this.finish() : null;
            }
            const start = STEP.exec(line);
            if (this.state === "header") {
                if (start) {
                    const number = Number(start[1]);
                    if (number !== this.count) this.fail(`step ${number} where step ${this.count} should come`);
                    this.step = {number, name: start[2], tokens: [], dialogue: "", dot: []};
                    this.state = "tokens";
                } else if (!(cut && `// step ${this.count}: `.startsWith(line))) {
                    this.fail(`expected the header of step ${this.count}`);
                }
                return null;
            }
            const step = this.step;
            if (line.startsWith("//>")) {
                if (this.state !== "tokens") this.fail(`step ${step.number}: its typed tokens come after its dialogue`);
                step.tokens.push(...line.slice(3).split(" ").filter(Boolean));
                this.state = "dialogue";
            } else if (line.startsWith("//|") || line.startsWith("//+")) {
                if (this.state === "prompt") this.fail(`step ${step.number}: its dialogue goes on after a "//+" line`);
                const prompt = line.startsWith("//+");
                step.dialogue += line.slice(3) + (prompt ? "" : "\n");
                this.state = prompt ? "prompt" : "dialogue";
            } else if (line.startsWith(GRAPH) && line.endsWith("{")) {
                step.dot.push(line);
                this.state = "graph";
            } else if (start) {
                this.fail(`step ${step.number} has no graph`);
            } else if (!(cut && (line.startsWith(GRAPH) || FOLLOWERS[this.state].some((next) => next.startsWith(line))))) {
                this.fail(`step ${step.number}: unexpected text`);
            }
            return null;
        }

        finish() {
            const step = this.step;
            step.dot = step.dot.join("\n") + "\n";
            this.step = null;
            this.state = "header";
            this.count += 1;
            return step;
        }
    }

    // A whole pictures file: its program and finished steps.
    function parsePictures(text) {
        const parser = new PicturesParser();
        const steps = parser.push(text);
        steps.push(...parser.end());
        if (parser.program === null) throw new Error("an empty file");
        return {program: parser.program, steps};
    }

    // The pieces of a step's dialogue with the typed tokens marked: each token read sits at
    // the end of a dialogue line, in order. A line that ends with the token's text but is
    // followed by a line that is the token alone is a prompt ("... barriera 1" then "1"),
    // so the whole line wins. Returns [[typed, text], ...] covering the dialogue exactly.
    function markTokens(dialogue, tokens) {
        if (tokens.length === 0) return dialogue ? [[false, dialogue]] : [];
        const lines = dialogue.split("\n");
        const pieces = [];
        let plain = "";
        let next = 0;
        for (let index = 0; index < lines.length; index += 1) {
            const line = lines[index];
            const token = tokens[next];
            const newline = index < lines.length - 1 ? "\n" : "";
            const alone = lines[index + 1] === token && tokens[next + 1] !== token && line !== token;
            if (token !== undefined && line.endsWith(token) && !alone) {
                plain += line.slice(0, line.length - token.length);
                if (plain) pieces.push([false, plain]);
                pieces.push([true, token]);
                plain = newline;
                next += 1;
            } else plain += line + newline;
        }
        if (plain) pieces.push([false, plain]);
        return pieces;
    }

    // Control characters as their control pictures (U+2400...), so that whatever a user
    // typed shows as something; the new line and the tab stay.
    function visible(text) {
        // eslint-disable-next-line no-control-regex
        return text.replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g,
            (c) => String.fromCharCode(c === "\u007f" ? 0x2421 : 0x2400 + c.charCodeAt(0)));
    }

    // An SVG text that XML accepts: Graphviz copies a label's control characters as they
    // are, and an image of an SVG holding one is never drawn. They become their control
    // pictures; U+FFFE and U+FFFF, which have none, the replacement character.
    function xmlSafe(svg) {
        // eslint-disable-next-line no-control-regex
        return svg.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g,
            (c) => (c >= "\ufffe" ? "\ufffd" : String.fromCharCode(0x2400 + c.charCodeAt(0))));
    }

    // Graphviz makes room for each text by its own table of Helvetica's widths, and the
    // browser draws the text in whatever font it has under that name. Where that font is
    // wider (DejaVu Sans, on a Linux without one of Helvetica's metric twins), words run
    // past their cells and arrows. A TextFit draws each such text smaller, to the width
    // Graphviz gave it; a text that fits is left as it is.
    const SVG_TEXT = /(<text[^>]*? font-size=")([\d.]+)("[^>]*>)([^<]*)(<\/text>)/g;
    const HELVETICA = 'font-family="Helvetica,sans-Serif"';
    const ENTITY = /&(?:#(\d+)|#x([\da-fA-F]+)|(amp|lt|gt|quot|apos));/g;
    const NAMED = {amp: "&", lt: "<", gt: ">", quot: "\"", apos: "'"};

    function unescapeXml(text) {
        return text.replace(ENTITY, (whole, decimal, hex, name) =>
            (name ? NAMED[name] : String.fromCodePoint(decimal ? Number(decimal) : parseInt(hex, 16))));
    }

    class TextFit {
        constructor(graphviz) {
            this.graphviz = graphviz;  // S.graphviz()'s: its drawings are promises
            this.widths = new Map();  // a character: Graphviz's widths at size 1, [plain, bold]
            this.context = document.createElement("canvas").getContext("2d");
        }

        // Learns Graphviz's widths of the characters it does not know yet, in one table of
        // a cell each, plain and bold: "I c I" less "I I", so that a blank is kept.
        async learn(characters) {
            const unknown = [...new Set(characters)].filter((c) => !this.widths.has(c));
            if (unknown.length === 0) return;
            const row = (open, close) => ["", ...unknown].map((c) =>
                `<TD>${open}I${c ? `&#${c.codePointAt(0)};` : ""}I${close}</TD>`).join("");
            const graph = await this.graphviz.renderJSON("digraph { a [shape=plaintext, fontname=\"Helvetica\", " +
                `fontsize=100, label=<<TABLE><TR>${row("", "")}</TR><TR>${row("<B>", "</B>")}</TR></TABLE>>] }`);
            const drawn = graph.objects[0]._ldraw_.filter((op) => op.op === "T").map((op) => op.width / 100);
            const bold = unknown.length + 1;
            if (drawn.length !== 2 * bold) throw new Error("Graphviz drew the widths' table otherwise");
            unknown.forEach((c, i) => this.widths.set(c, [drawn[i + 1] - drawn[0], drawn[bold + i + 1] - drawn[bold]]));
        }

        // The SVG with each Helvetica text that the browser draws wider than Graphviz's
        // room for it made smaller to fit; where Graphviz placed it is kept.
        async fit(svg) {
            const texts = [...svg.matchAll(SVG_TEXT)].filter((found) => found[0].includes(HELVETICA));
            try {
                await this.learn(texts.flatMap((found) => [...unescapeXml(found[4])]));
            } catch (error) {
                if (error instanceof S.Stopped) throw error;  // the drawing itself is stopped
                return svg;  // drawn as Graphviz made it: a word may run long, none is lost
            }
            return svg.replace(SVG_TEXT, (whole, head, size, rest, body, close) => {
                if (!whole.includes(HELVETICA)) return whole;
                const bold = whole.includes('font-weight="bold"');
                const text = unescapeXml(body);
                const room = [...text].reduce((sum, c) => sum + this.widths.get(c)[bold ? 1 : 0], 0) * size;
                this.context.font = `${bold ? "bold " : ""}${size}px Helvetica, sans-serif`;
                const drawn = this.context.measureText(text).width;
                if (drawn <= room) return whole;
                return `${head}${(Math.floor(size * room / drawn * 100) / 100).toFixed(2)}${rest}${body}${close}`;
            });
        }
    }

    // The bytes of a packed element (<script type="application/octet-stream"
    // data-encoding="gzip+base64">), unpacked by the browser.
    async function unpack(element) {
        const encoding = element.dataset.encoding || "base64";
        const text = atob(element.textContent);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
        if (encoding === "base64") return bytes;
        if (encoding !== "gzip+base64") throw new Error(`unknown encoding ${encoding}`);
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    S.PicturesParser = PicturesParser;
    S.parsePictures = parsePictures;
    S.markTokens = markTokens;
    S.visible = visible;
    S.xmlSafe = xmlSafe;
    S.TextFit = TextFit;
    S.unpack = unpack;
})(window.Switchsim);
