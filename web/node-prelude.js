#!/usr/bin/env node
// The runner under node. Node has fetch, which emscripten's loader would use and which cannot
// read a file path, so the module is handed over from the file beside this script.
var Module = { 'wasmBinary': require('fs').readFileSync(require('path').join(__dirname, 'vorn-runner-node.wasm')) };
// emscripten's node file system drops O_NONBLOCK from every open, so opening a FIFO to read
// would wait for a writer forever where the native runner opens it at once (and then refuses
// it: not a regular file). A FIFO opened to read gets O_NONBLOCK back here.
(function () {
  var fs = require('fs');
  var openSync = fs.openSync;
  fs.openSync = function (path, flags, mode) {
    if (typeof flags === 'number' && (flags & 3) === fs.constants.O_RDONLY) {
      try {
        if (fs.statSync(path).isFIFO()) flags |= fs.constants.O_NONBLOCK;
      } catch (e) { /* open reports it */ }
    }
    return openSync.call(fs, path, flags, mode);
  };
})();
