// One program running live in the page: its script loaded from programs/, its input the
// lines the user sends, its output, echo, errors and pictures handed on as they come.
"use strict";

(function (S) {
    const ARGUMENTS = ["--echo", "--utf8", "--pictures", "/pictures.dot"];
    const ECHO = 4;

    // `events`: output(text), typed(token), error(text), steps([step]), state(name, detail),
    // fault(error): the page's own code threw while handling output, which is said and
    // never reaches the program. States: loading, running, waiting (for input), ended
    // (detail: the exit status), failed (detail: why).
    class Player {
        constructor(name, events) {
            this.name = name;
            this.events = events;
            this.input = new Uint8Array(0);  // sent but not read yet
            this.ended = false;              // end of input sent
            this.reader = null;              // the program's pending read: {room, resolve}
            this.state = null;
            this.finished = false;
            this.output = new TextDecoder("utf-8");
            this.errors = new TextDecoder("utf-8");
            this.picturesText = new TextDecoder("utf-8");
            this.pictures = new S.PicturesParser();
            this.encoder = new TextEncoder();
            this.sent = [];                  // the bytes of each line sent, for the input's download
            this.picturesBytes = [];         // the pictures stream as written, for its download
        }

        // Calls an event handler; what it throws is the page's fault, said, not the program's.
        tell(name, ...values) {
            try {
                this.events[name](...values);
            } catch (error) {
                try {
                    this.events.fault(error);
                } catch {
                    // nothing more can be said
                }
            }
        }

        setState(state, detail) {
            if (this.finished) return;
            this.state = state;
            if (state === "ended" || state === "failed") this.finished = true;
            this.tell("state", state, detail);
        }

        start() {
            this.setState("loading");
            const script = document.createElement("script");
            script.src = `programs/${this.name}.js`;
            script.onload = () => this.run();
            script.onerror = () => this.setState("failed",
                `programs/${this.name}.js cannot be loaded: this page folder has no browser build of ${this.name}`);
            document.head.append(script);
        }

        run() {
            if (typeof window.SwitchsimProgram !== "function") {
                this.setState("failed", `programs/${this.name}.js defines no program`);
                return;
            }
            const player = this;
            window.SwitchsimProgram({
                switchsim: {
                    read: (room) => this.read(room),
                    write: (fd, bytes) => this.write(fd, bytes),
                },
                arguments: ARGUMENTS,
                onExit: (status) => this.exit(status),
                onAbort: (what) => this.crash(String(what)),
                print: (text) => player.tell("error", text + "\n"),
                printErr: (text) => player.tell("error", text + "\n"),
            }).then((module) => {
                this.setState("running");
                try {
                    module.callMain(ARGUMENTS);
                } catch (error) {
                    if (!error || error.name !== "ExitStatus") this.crash(error && error.message ? error.message : String(error));
                }
            }, (error) => this.crash(error && error.message ? error.message : String(error)));
        }

        // The program waits here for its next bytes; an empty array is the end of input.
        read(room) {
            let answer;
            if (this.input.length > 0 || this.ended) answer = Promise.resolve(this.take(room));
            else {
                answer = new Promise((resolve) => {
                    this.reader = {room, resolve};
                });
                this.setState("waiting");
            }
            this.watchResume();
            return answer;
        }

        // The program's script resumes the program when a read is answered, in a handler
        // it chains with then() on the read's own promise as soon as this read returns:
        // from there the program runs on to its next read, or to its end. Its end (exit,
        // from choice 0, the end of input, out of memory) is thrown as an ExitStatus out of
        // that handler, which rejects the promise then() made; nothing in the script
        // handles that promise, and an unhandled rejection is an error in the console
        // (Firefox reports it even when the unhandledrejection event is cancelled). So the
        // promise of that one then() call is taken here and handled: an ExitStatus is the
        // end, already told by onExit; anything else stopped the program.
        watchResume() {
            const then = Promise.prototype.then;
            const player = this;
            const restore = () => {
                if (Promise.prototype.then === taking) Promise.prototype.then = then;
            };
            const taking = function (...handlers) {
                restore();
                const resumed = then.apply(this, handlers);
                then.call(resumed, undefined, (error) => {
                    if (!error || error.name !== "ExitStatus") player.crash(error && error.message ? error.message : String(error));
                });
                return resumed;
            };
            Promise.prototype.then = taking;
            // Were then() not called at once after all, it is put back before anything else runs.
            queueMicrotask(restore);
        }

        take(room) {
            const count = Math.min(room, this.input.length);
            const bytes = this.input.slice(0, count);
            this.input = this.input.subarray(count);
            return bytes;
        }

        answer() {
            if (!this.reader || (this.input.length === 0 && !this.ended)) return;
            const {room, resolve} = this.reader;
            this.reader = null;
            this.setState("running");
            resolve(this.take(room));
        }

        // A line the user typed, with its new line, for the program's coming reads.
        send(line) {
            if (this.finished || this.ended) return;
            const bytes = this.encoder.encode(line + "\n");
            this.sent.push(bytes);
            const joined = new Uint8Array(this.input.length + bytes.length);
            joined.set(this.input);
            joined.set(bytes, this.input.length);
            this.input = joined;
            this.answer();
        }

        endInput() {
            if (this.finished || this.ended) return;
            this.ended = true;
            this.answer();
        }

        // What was sent and is not read yet, as text.
        unread() {
            return new TextDecoder("utf-8").decode(this.input);
        }

        write(fd, bytes) {
            if (fd === 1) this.tell("output", this.output.decode(bytes, {stream: true}));
            else if (fd === ECHO) {
                const text = new TextDecoder("utf-8").decode(bytes);
                if (text === "\n") this.tell("output", text);
                else this.tell("typed", text);
            } else if (fd === 2) this.tell("error", this.errors.decode(bytes, {stream: true}));
            else {
                this.picturesBytes.push(bytes);
                this.stepsFrom(() => this.pictures.push(this.picturesText.decode(bytes, {stream: true})));
            }
        }

        stepsFrom(read) {
            let steps;
            try {
                steps = read();
            } catch (error) {
                this.tell("error", `the pictures stream: ${error.message}\n`);
                this.pictures = new S.PicturesParser();  // not read further
                this.stepsFrom = () => {};
                return;
            }
            if (steps.length) this.tell("steps", steps);
        }

        exit(status) {
            this.tell("output", this.output.decode());
            this.tell("error", this.errors.decode());
            this.stepsFrom(() => this.pictures.push(this.picturesText.decode()).concat(this.pictures.end()));
            this.reader = null;
            this.setState("ended", status);
        }

        crash(what) {
            if (this.finished) return;  // already said (an abort is told, then thrown)
            this.tell("error", `${this.name} stopped: ${what}\n`);
            this.setState("failed", `the program stopped: ${what}`);
        }
    }

    S.Player = Player;
})(window.Switchsim);
