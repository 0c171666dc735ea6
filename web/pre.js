// The page's start: the command line from the page's address (seed, script, no-mouse, volume),
// the game directory at /kw in the browser's storage (IndexedDB) with the packed files added,
// and the storage written again after every file the game saves; the touch keys and the
// device's keyboard as keys of the game.
Module.canvas = document.getElementById('screen');
// The page's files by the addresses that name their contents (index.html's list).
Module.locateFile = function(name, prefix) {
  return prefix + ((Module.kwFiles || {})[name] || name);
};
(function() {
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.has('seed')) args.push('--seed=' + query.get('seed'));
  if (query.has('volume')) args.push('--volume=' + query.get('volume'));
  if (query.has('nomouse')) args.push('--no-mouse');
  if (query.has('script')) args.push('--script=/tmp/script.txt');
  Module.arguments = args;

  // One write-out at a time; a save during one asks for another after it.
  Module.kwSync = function() {
    if (Module.kwSyncing) {
      Module.kwSyncAgain = true;
      return;
    }
    Module.kwSyncing = true;
    FS.syncfs(false, function(err) {
      if (err) console.error('kwplay: cannot write the game files to the browser storage', err);
      Module.kwSyncing = false;
      if (Module.kwSyncAgain) {
        Module.kwSyncAgain = false;
        Module.kwSync();
      }
    });
  };

  Module.preRun = (Module.preRun || []).concat(function() {
    FS.mkdir('/kw');
    FS.mount(IDBFS, {}, '/kw');
    if (query.has('script')) FS.writeFile('/tmp/script.txt', query.get('script'));
    addRunDependency('kw-storage');
    FS.syncfs(true, function(err) {
      if (err) console.error('kwplay: cannot read the browser storage', err);
      removeRunDependency('kw-storage');
    });
  });

  // The packed files are in by now: texts and art are always the page's, the score files only
  // when the storage has none yet, so a new page never throws away a player's scores.
  Module.onRuntimeInitialized = function() {
    FS.readdir('/pack').forEach(function(name) {
      if (name === '.' || name === '..') return;
      var keep = /\.cgs$/.test(name) && FS.analyzePath('/kw/' + name).exists;
      if (!keep) FS.writeFile('/kw/' + name, FS.readFile('/pack/' + name));
    });
    FS.chdir('/kw');
    // Every file the game writes is renamed over its old copy at the end (written whole). A
    // screenshot of the input script also keeps the canvas as it was, to hold the two together.
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var r = rename.apply(this, arguments);
      to = String(to);
      if (to.charAt(0) !== '/') to = FS.cwd() + '/' + to;
      if (to.indexOf('/kw/') === 0) Module.kwSync();
      if (/\.png$/.test(to) && Module.kwContext) {
        Module.kwCanvasShots = Module.kwCanvasShots || {};
        Module.kwCanvasShots[to] = Module.kwContext.getImageData(0, 0, 640, 480).data;
      }
      return r;
    };
  };

  Module.quit = function(status, toThrow) {
    Module.kwStatus = status;
    throw toThrow;
  };
  // The program's end unwinds out of the page's callbacks; it is no error.
  window.addEventListener('error', function(e) {
    if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  });

  // The touch keys (index.html) and the device's keyboard reach the game as the keyboard's
  // keys do. A phone's keyboard often names no key, only the text it puts in: each character of
  // that text is a key.
  function press(key, code) {
    document.dispatchEvent(new KeyboardEvent('keydown', {key: key, code: code, bubbles: true}));
  }
  var typing = document.getElementById('type');
  document.querySelectorAll('#keys button[data-key]').forEach(function(b) {
    b.addEventListener('click', function() { press(b.dataset.key, b.dataset.code); });
  });
  var keyboard = document.getElementById('keyboard');
  if (keyboard && typing) {
    // Pressed down, the focus would leave the text field before the click; it stays.
    keyboard.addEventListener('pointerdown', function(e) { e.preventDefault(); });
    keyboard.addEventListener('click', function() {
      if (document.activeElement === typing) typing.blur();
      else typing.focus();
    });
    typing.addEventListener('input', function(e) {
      if (e.inputType === 'deleteContentBackward') press('Backspace', 'Backspace');
      else if (e.inputType === 'insertLineBreak') press('Enter', 'Enter');
      else Array.from(e.data || '').forEach(function(ch) {
        press(ch, /^[a-z]$/i.test(ch) ? 'Key' + ch.toUpperCase() : /^[0-9]$/.test(ch) ? 'Digit' + ch : '');
      });
      typing.value = '';
    });
  }
})();
