// The page's content and module, before the game starts (put in front of the module's script).
// The content is web/pack-content.py's archive: a uint32 index length, the JSON index
// [[path, size], ...], then the files' bytes; it is unpacked into the file system before main.
//   - The page fetches it as index.data beside it, from the moment the script runs, while the
//     module downloads and compiles (the server compresses both on the way).
//   - The one-file page (web/single-page.py) carries both gzip-compressed in base64, in
//     window.vornEmbedded = {content, wasm}, and inflates them with the browser's own
//     DecompressionStream: nothing is fetched, so it plays from file:// and inside an ad frame.
(function () {
  var embedded = typeof window !== 'undefined' && window['vornEmbedded'];

  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function inflate(text) {
    if (typeof DecompressionStream === 'undefined') {
      return Promise.reject(new Error('this browser cannot inflate the game (no DecompressionStream)'));
    }
    var stream = new Blob([fromBase64(text)]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  var content = embedded ? inflate(embedded['content']) : fetch('index.data').then(function (response) {
    if (!response.ok) throw new Error('index.data: ' + response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });
  // Nobody may wait on it before the run starts: a failure is reported there.
  content.catch(function () {});

  function unpack(buffer) {
    var length = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    var at = 4 + length;
    index.forEach(function (entry) {
      var file = entry[0], size = entry[1];
      if (at + size > buffer.byteLength) throw new Error('the content archive ends inside ' + file);
      FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
      FS.writeFile(file, new Uint8Array(buffer, at, size));
      at += size;
    });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    addRunDependency('vorn-content');
    content.then(function (buffer) {
      unpack(buffer);
      removeRunDependency('vorn-content');
    }).catch(function (e) {
      abort('the game\'s content did not load: ' + (e && e.message || e));
    });
  });

  if (embedded) {
    Module['instantiateWasm'] = function (imports, receive) {
      inflate(embedded['wasm']).then(function (binary) {
        return WebAssembly.instantiate(binary, imports);
      }).then(function (result) {
        receive(result['instance'], result['module']);
      }).catch(function (e) {
        abort('the game\'s module did not start: ' + (e && e.message || e));
      });
      return {};
    };
  }
})();
