// Reads pictures files with the page's own parser (web/pictures.js, loaded as the
// page loads it: a classic script, in a context of its own with a `window`), as the
// page reads them, and prints what it made of each as one JSON array:
//
//   node parse_pictures.js PICTURES_JS FILE...
//
// For each FILE, {"steps": [{number, name, tokens, dialogue, dot}, ...], "program"}
// or {"error": "..."}. A film's file is decoded whole and read at once, and one with
// no finished step is refused, as web/film.js does; it is read a second time as a live
// run gets it (bytes a few at a time, through a streaming decoder), which must give
// the same steps, or the entry says where the two differ.
"use strict";

const fs = require("fs");
const vm = require("vm");

const [picturesPath, ...files] = process.argv.slice(2);
const context = vm.createContext({window: {}, TextDecoder});
vm.runInContext(fs.readFileSync(picturesPath, "utf8"), context, {filename: picturesPath});
const S = context.window.Switchsim;

// Plain objects, so that JSON and comparisons see only the fields.
const plain = (steps) => steps.map(({number, name, tokens, dialogue, dot}) =>
    ({number, name, tokens: [...tokens], dialogue, dot}));

function asFilm(bytes) {
    const film = S.parsePictures(new TextDecoder("utf-8").decode(bytes));
    if (film.steps.length === 0) throw new Error("no finished step");
    return {program: film.program, steps: plain(film.steps)};
}

function asLive(bytes, piece) {
    const parser = new S.PicturesParser();
    const decoder = new TextDecoder("utf-8");
    const steps = [];
    for (let at = 0; at < bytes.length; at += piece) {
        steps.push(...parser.push(decoder.decode(bytes.subarray(at, at + piece), {stream: true})));
    }
    steps.push(...parser.push(decoder.decode()), ...parser.end());
    return plain(steps);
}

const verdict = (read) => {
    try {
        return read();
    } catch (error) {
        return {error: error.message};
    }
};

const results = files.map((file) => {
    const bytes = fs.readFileSync(file);
    const film = verdict(() => asFilm(bytes));
    const live = verdict(() => ({steps: asLive(bytes, 7)}));
    if (film.steps && !live.error && JSON.stringify(film.steps) !== JSON.stringify(live.steps)) {
        return {error: "read in pieces, the file gives other steps than read whole"};
    }
    if (film.steps && live.error) return {error: `read in pieces: ${live.error}`};
    return film;
});
process.stdout.write(JSON.stringify(results));
