// stylelint's checks of the page's style sheet (npx stylelint "*.css"): the standard set,
// but for the layout this file keeps on purpose.
"use strict";

module.exports = {
    extends: ["stylelint-config-standard"],
    rules: {
        // A short rule stays on one line, and the rules of one part of the page stand together
        // without blank lines between them; a comment heads each part.
        "declaration-block-single-line-max-declarations": null,
        "rule-empty-line-before": null,
        "comment-empty-line-before": null,
        // The rules go by the part of the page they style (the bar and its buttons, then every
        // button, ...), not by the specificity of their selectors.
        "no-descending-specificity": null,
        // (max-width: ...), which every browser reads; older ones skip the range form (width <= ...).
        "media-feature-range-notation": "prefix",
    },
};
