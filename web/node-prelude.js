#!/usr/bin/env node
// The runner under node. Node has fetch, which emscripten's loader would use and which cannot
// read a file path, so the module is handed over from the file beside this script.
var Module = { 'wasmBinary': require('fs').readFileSync(require('path').join(__dirname, 'vorn-runner-node.wasm')) };
