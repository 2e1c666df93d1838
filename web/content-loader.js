// The page's content and module, before the game starts (put in front of the module's script).
// The content is web/pack-content.py's archives: a uint32 index length, the JSON index
// [[path, size], ...], then the files' bytes; each is unpacked into the file system.
//   - The page fetches index.data (what the title needs: its scene and prefabs, the shaders, the
//     project's settings, the font) from the moment the script runs, while the module downloads
//     and compiles; the game starts once it is in. The other scenes and prefabs (later.data)
//     follow after the first frame, so a first visit waits only for what the title needs. Until they are in, taps and keys do not reach the game (the
//     title would open a level not yet there); window.vorn.contentComplete says when they are.
//     A query that names a level, scene or the autoplayer loads both before the game starts.
//   - The one-file page (web/single-page.py) carries one archive with everything and the module,
//     gzip-compressed in base64, in window.vornEmbedded = {content, wasm}, and inflates them
//     with the browser's own DecompressionStream: nothing is fetched, so it plays from file://
//     and inside an ad frame.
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

  var page = typeof window !== 'undefined' && window['vorn'] || {};
  var args = Module['arguments'] || [];
  var everything = embedded || ['--level', '--scene', '--bot', '--levels'].some(function (a) {
    return args.indexOf(a) >= 0;
  });

  function fetchArchive(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    });
  }
  var first = embedded ? inflate(embedded['content']) : fetchArchive('index.data');
  var rest = everything && !embedded ? fetchArchive('later.data') : null;
  var content = Promise.all([first, rest]);
  // Nobody may wait on it before the run starts: a failure is reported there.
  content.catch(function () {});
  page['contentComplete'] = false;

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
    content.then(function (archives) {
      archives.forEach(function (buffer) { if (buffer) unpack(buffer); });
      if (everything) page['contentComplete'] = true;
      removeRunDependency('vorn-content');
    }).catch(function (e) {
      abort('the game\'s content did not load: ' + (e && e.message || e));
    });
  });

  // The other scenes after the first frame; the player's taps and keys wait for them.
  if (!everything) {
    // The presses that began while the scenes were on their way, by touch, pointer, button or key.
    var held = new Set();
    var keysOf = function (event) {
      if (event.changedTouches) return Array.prototype.map.call(event.changedTouches, function (t) { return 't' + t.identifier; });
      if (event.pointerId !== undefined) return ['p' + event.pointerId];
      return event.code !== undefined ? ['k' + event.code] : ['m' + event.button];
    };
    var hold = function (event) {
      if (/start|down/.test(event.type)) keysOf(event).forEach(function (key) { held.add(key); });
      if (/end|up|cancel/.test(event.type)) keysOf(event).forEach(function (key) { held.delete(key); });
      event.stopImmediatePropagation();
    };
    // A press held through the arrival moves and ends unseen, as it began.
    var release = function (event) {
      var mine = keysOf(event).filter(function (key) { return held.has(key); });
      if (!mine.length) return;
      if (/end|up|cancel/.test(event.type)) mine.forEach(function (key) { held.delete(key); });
      event.stopImmediatePropagation();
    };
    var presses = ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointermove', 'pointerup',
      'pointercancel', 'mousedown', 'mousemove', 'mouseup', 'keydown', 'keyup'];
    presses.forEach(function (type) { window.addEventListener(type, hold, true); });
    var shown = Module['onFirstFrame'];
    Module['onFirstFrame'] = function () {
      if (shown) shown();
      fetchArchive('later.data').then(function (buffer) {
        unpack(buffer);
        page['contentComplete'] = true;
        presses.forEach(function (type) {
          window.removeEventListener(type, hold, true);
          window.addEventListener(type, release, true);
        });
      }).catch(function (e) {
        if (Module['showError']) Module['showError']('Some of the game did not load (' + (e && e.message || e) + '). Reload the page to play on.');
      });
    };
  }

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
