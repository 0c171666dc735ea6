// The page's start: the command line from the page's address (seed, script, no-mouse, volume),
// the game directory at /kw in the browser's storage (IndexedDB) with the packed files added,
// and the storage written again after every file the game saves (at once too, as the page is
// hidden or left); the touch keys and the device's keyboard as keys of the game.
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

  // A file the game writes as the page is hidden or left may never reach IndexedDB, whose
  // writes finish after the page has gone: it is also kept at once in localStorage, which
  // writes as it is called, until a write-out that began after it has ended. The next visit
  // lays such a file over the one from IndexedDB.
  var pendingKey = 'kwplay file ';
  var pending = {}; // name -> the count of its saves while leaving
  function keepAtOnce(name) {
    try {
      var bytes = FS.readFile('/kw/' + name), text = '';
      for (var i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      localStorage.setItem(pendingKey + name, text);
      pending[name] = (pending[name] || 0) + 1;
    } catch (e) {
      console.error('kwplay: cannot keep ' + name + ' in the browser storage', e);
    }
  }
  function layPending() {
    var names = [];
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key.indexOf(pendingKey) === 0 && /^[\w.-]+$/.test(key.slice(pendingKey.length)))
        names.push(key.slice(pendingKey.length));
    }
    names.forEach(function(name) {
      var text = localStorage.getItem(pendingKey + name), bytes = new Uint8Array(text.length);
      for (var k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
      FS.writeFile('/kw/' + name, bytes);
      pending[name] = 1;
    });
    return names.length > 0;
  }

  // One write-out at a time; a save during one asks for another after it.
  Module.kwSync = function() {
    if (Module.kwSyncing) {
      Module.kwSyncAgain = true;
      return;
    }
    Module.kwSyncing = true;
    var kept = Object.assign({}, pending);
    FS.syncfs(false, function(err) {
      if (err) console.error('kwplay: cannot write the game files to the browser storage', err);
      else
        Object.keys(kept).forEach(function(name) {
          if (pending[name] !== kept[name]) return; // saved again while leaving since
          delete pending[name];
          localStorage.removeItem(pendingKey + name);
        });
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
      try {
        Module.kwLaid = layPending();
      } catch (e) {
        console.error('kwplay: cannot read the files kept as the page was left', e);
      }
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
    if (Module.kwLaid) Module.kwSync();
    // Every file the game writes is renamed over its old copy at the end (written whole). A
    // screenshot of the input script also keeps the canvas as it was, to hold the two together.
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var r = rename.apply(this, arguments);
      to = String(to);
      if (to.charAt(0) !== '/') to = FS.cwd() + '/' + to;
      if (to.indexOf('/kw/') === 0) {
        if (Module.kwLeaving) keepAtOnce(to.slice(4));
        Module.kwSync();
      }
      if (/\.png$/.test(to) && Module.kwContext) {
        Module.kwCanvasShots = Module.kwCanvasShots || {};
        Module.kwCanvasShots[to] = Module.kwContext.getImageData(0, 0, 640, 480).data;
      }
      return r;
    };
  };

  // The page hidden (another tab, the phone's home screen) or left (closed, reloaded, another
  // address): the game keeps what it must, once until the page is shown again.
  var left = false;
  function leave() {
    if (left || Module.kwEnded || !Module.calledRun) return;
    left = true;
    Module.kwLeaving = true;
    try {
      Module._kw_leave();
    } finally {
      Module.kwLeaving = false;
    }
  }
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') leave();
    else left = false;
  });
  window.addEventListener('pagehide', leave);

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
