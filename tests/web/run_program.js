// Runs one program of the browser build under Node.js, as the page runs it:
// the input handed over a piece at a time, the output taken as it is written.
//
//   node run_program.js PROGRAM.js INPUT OUT_PREFIX [ARG...]
//
// Writes OUT_PREFIX.out (the dialogue: what the program wrote and the echo of
// the tokens it read, in order), OUT_PREFIX.err and OUT_PREFIX.pictures (every
// other descriptor: the --pictures file), and prints the exit status.
//
// SWITCHSIM_CLOCK, when set, is the clock: "START STEP,STEP,..." makes the
// k-th reading of the time START plus the first k steps, taken in turn and
// round again; the native side of a comparison reads the same clock.
"use strict";

const fs = require("fs");
const path = require("path");

const [programPath, inputPath, outPrefix, ...args] = process.argv.slice(2);
const input = fs.readFileSync(inputPath);

if (process.env.SWITCHSIM_CLOCK) {
    const [start, steps] = process.env.SWITCHSIM_CLOCK.split(" ");
    const pattern = steps.split(",").map(Number);
    let reading = Number(start);
    let next = 0;
    Date.now = () => {
        reading += pattern[next];
        next = (next + 1) % pattern.length;
        return reading * 1000;
    };
}

const PIECE = Number(process.env.SWITCHSIM_PIECE || 7); // bytes a read hands over at most
let offset = 0;
const out = [];
const err = [];
const pictures = [];

// SWITCHSIM_PICTURES_TAIL=N keeps only the pictures' last N bytes (a session
// drawn until its memory runs out writes more than is worth keeping).
const picturesTail = Number(process.env.SWITCHSIM_PICTURES_TAIL || 0);

const switchsim = {
    read(room) {
        const count = Math.min(room, PIECE, input.length - offset);
        const bytes = input.subarray(offset, offset + count);
        offset += count;
        return new Promise((resolve) => setImmediate(() => resolve(bytes)));
    },
    write(fd, bytes) {
        if (fd === 1 || fd === 4) out.push(Buffer.from(bytes));
        else if (fd === 2) err.push(Buffer.from(bytes));
        else {
            pictures.push(Buffer.from(bytes));
            if (picturesTail && pictures.length > 64) {
                const kept = Buffer.concat(pictures);
                pictures.length = 0;
                pictures.push(kept.subarray(Math.max(0, kept.length - picturesTail)));
            }
        }
    },
};

function finish(status) {
    fs.writeFileSync(outPrefix + ".out", Buffer.concat(out));
    fs.writeFileSync(outPrefix + ".err", Buffer.concat(err));
    fs.writeFileSync(outPrefix + ".pictures", Buffer.concat(pictures));
    process.stdout.write(String(status) + "\n");
}

const SwitchsimProgram = require(path.resolve(programPath));
SwitchsimProgram({
    switchsim,
    arguments: args,
    onExit: finish,
    onAbort: (what) => err.push(Buffer.from(`aborted: ${what}\n`)),
}).then((module) => {
    module.callMain(args);
});
