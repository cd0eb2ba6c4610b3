// html-validate's checks of the page's HTML (npx html-validate index.html).
"use strict";

module.exports = {
    extends: ["html-validate:recommended", "html-validate:document"],
    rules: {
        // The step list is named for a screen reader ("the steps"), as ARIA lets a list be.
        "aria-label-misuse": ["error", {allowAnyNamable: true}],
        // The page's scripts and style sheet are files of its own folder, opened with it
        // (file:// or one static host); a hash would only have to follow every edit.
        "require-sri": ["error", {target: "crossorigin"}],
    },
};
