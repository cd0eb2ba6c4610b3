// The page's scripts are classic scripts sharing one namespace object (window.Switchsim),
// run by the browser as they are: no modules, no build step.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
    js.configs.recommended,
    {
        files: ["*.js"],
        ignores: ["eslint.config.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            globals: {...globals.browser},
        },
        rules: {
            "no-var": "error",
            "prefer-const": "error",
            "eqeqeq": "error",
            "strict": ["error", "global"],
            "no-eval": "error",
            "no-implied-eval": "error",
            "no-new-func": "error",
            "no-unused-vars": ["error", {args: "none"}],
            // Text from a user or a program goes in with textContent only.
            "no-restricted-properties": ["error",
                {property: "innerHTML"}, {property: "outerHTML"},
                {property: "insertAdjacentHTML"}, {object: "document", property: "write"}],
        },
    },
    {
        files: ["eslint.config.js", "*.cjs"],
        languageOptions: {sourceType: "commonjs", globals: {...globals.node}},
    },
];
