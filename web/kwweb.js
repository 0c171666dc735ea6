// The page's side of the PC (src/platform/web/web.h): the waits that give the browser its turn,
// the canvas, downloads, full screen, the speaker through Web Audio and the game's end.
mergeInto(LibraryManager.library, {
  kw_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      var resume = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        wakeUp();
      };
      // No wait at all: a message comes back at once, where a timer would take 4 ms. A wait for
      // input alone has neither: only kw_wake ends it.
      var timer = ms > 0 ? setTimeout(resume, ms) : 0;
      if (ms === 0) {
        if (!Module.kwChannel) {
          Module.kwChannel = new MessageChannel();
          Module.kwChannel.port1.onmessage = function() { Module.kwTurn(); };
        }
        Module.kwTurn = resume;
        Module.kwChannel.port2.postMessage(0);
      }
      Module.kwWake = resume;
    });
  },

  // An input event came while the program sleeps: it goes on at once, after the event.
  kw_wake: function() {
    var w = Module.kwWake;
    Module.kwWake = null;
    if (w) setTimeout(w, 0);
  },

  kw_present: function(rgba) {
    if (!Module.kwContext) Module.kwContext = Module.canvas.getContext('2d', {alpha: false, willReadFrequently: true});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    Module.kwContext.putImageData(new ImageData(pixels, 640, 480), 0, 0);
    Module.kwFrames = (Module.kwFrames || 0) + 1;
    if (Module.kwFrames === 1) Module.kwFirstFrame = performance.now();
  },

  kw_download: function(path, name, type) {
    var data;
    try {
      data = FS.readFile(UTF8ToString(path));
    } catch (e) {
      return 0;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([data], {type: UTF8ToString(type)}));
    a.download = UTF8ToString(name).split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    (Module.kwDownloads = Module.kwDownloads || []).push(a.download);
    return 1;
  },

  kw_toggle_fullscreen: function() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function() {});
  },

  // A square wave from the PC's own synthesiser (speaker_render), 48 kHz mono.
  kw_audio_start: function() {
    if (Module.kwAudio) {
      if (Module.kwAudio.state === 'suspended') Module.kwAudio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      var ctx = new Context({sampleRate: 48000});
      var node = ctx.createScriptProcessor(1024, 0, 1);
      node.onaudioprocess = function(e) {
        var out = e.outputBuffer.getChannelData(0);
        if (ABORT || Module.kwEnded) return out.fill(0);
        var p = Module['_kw_audio_fill'](out.length) >> 2;
        out.set(HEAPF32.subarray(p, p + out.length));
      };
      node.connect(ctx.destination);
      Module.kwAudio = ctx;
    } catch (e) {
      // No sound: the game goes on without it.
    }
  },

  kw_ended: function() {
    Module.kwEnded = true;
    if (Module.kwAudio) Module.kwAudio.close();
    Module.kwSync();
    var note = document.getElementById('ended');
    if (note) note.hidden = false;
  },
});
