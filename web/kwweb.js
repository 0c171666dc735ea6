// The page's side of the PC (src/platform/web/web.h): the waits that give the browser its turn,
// the canvas, downloads, full screen, the speaker through Web Audio and the game's end.
mergeInto(LibraryManager.library, {
  kw_sleep: function(ms) {
    Module.kwSleeps = (Module.kwSleeps || 0) + 1; // the program's waits, for the figures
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

  kw_present: function(rgba, bands, n) {
    if (!Module.kwContext) Module.kwContext = Module.canvas.getContext('2d', {alpha: false, willReadFrequently: true});
    for (var i = 0; i < n; i++) {
      var y = HEAP32[(bands >> 2) + 2 * i], h = HEAP32[(bands >> 2) + 2 * i + 1];
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + y * 640 * 4, 640 * h * 4);
      Module.kwContext.putImageData(new ImageData(pixels, 640, h), 0, y);
      Module.kwRows = (Module.kwRows || 0) + h;
    }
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

  // The speaker: the browser's own band-limited square wave through a gain that follows the
  // tone in 4 ms ramps, as the window's synthesiser does, at the output's own sample rate. The game tells each change of the tone
  // (kw_audio_tone) and when to suspend the output; between changes nothing of ours runs, and a
  // suspended output does no work at all. The output can start only after the player's first
  // key or click; the tone sounding then starts with it.
  kw_audio_start__deps: ['$kwSpeakerTone'],
  kw_audio_start: function() {
    var s = Module.kwSpeaker = Module.kwSpeaker || {hz: 0, amplitude: 0};
    if (s.ctx || s.failed) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    try {
      // Output buffers of 0.1 s: the browser's audio threads wake ten times a second, where its
      // usual 10 ms cost four times the processor while music plays; a tone sounds about 0.15 s
      // after the game's change.
      var ctx = new Context({latencyHint: 0.1});
      var osc = ctx.createOscillator(), gain = ctx.createGain();
      osc.type = 'square';
      gain.gain.value = 0;
      osc.connect(gain).connect(ctx.destination);
      osc.start();
      s.ctx = ctx;
      s.osc = osc;
      s.gain = gain;
      s.offset = null;
      if (s.hz) kwSpeakerTone(s.hz, s.amplitude, 0);
      else ctx.suspend();
    } catch (e) {
      s.failed = true; // no sound: the game goes on without it
    }
  },

  kw_audio_tone__deps: ['$kwSpeakerTone'],
  kw_audio_tone: function(hz, amplitude, delay) {
    kwSpeakerTone(hz, amplitude, delay);
  },

  // The change sounds `delay` seconds after now on the output's clock. The two clocks are tied
  // at the first change after a start or a pause, and again when they have drifted apart.
  $kwSpeakerTone: function(hz, amplitude, delay) {
    var s = Module.kwSpeaker = Module.kwSpeaker || {hz: 0, amplitude: 0};
    s.hz = hz;
    s.amplitude = amplitude;
    if (!s.ctx || Module.kwEnded) return;
    var ctx = s.ctx, now = performance.now() / 1000;
    if (hz && ctx.state !== 'running') {
      ctx.resume();
      s.offset = null;
    }
    // The output has its buffer rendered ahead (baseLatency): a change lands after it.
    delay += ctx.baseLatency || 0;
    var t = s.offset === null ? 0 : now + s.offset + delay;
    if (t < ctx.currentTime || t > ctx.currentTime + 2 * delay + 0.05) {
      s.offset = ctx.currentTime - now;
      t = ctx.currentTime + delay;
    }
    var level = s.gain.gain;
    if (level.cancelAndHoldAtTime) level.cancelAndHoldAtTime(t);
    else level.cancelScheduledValues(t);
    if (hz) s.osc.frequency.setValueAtTime(hz, t);
    level.linearRampToValueAtTime(hz ? amplitude : 0, t + 0.004);
    Module.kwTones = (Module.kwTones || 0) + 1;
  },

  kw_audio_pause: function() {
    var s = Module.kwSpeaker;
    if (s && s.ctx && s.ctx.state === 'running') s.ctx.suspend();
  },

  kw_ended: function() {
    Module.kwEnded = true;
    if (Module.kwSpeaker && Module.kwSpeaker.ctx) Module.kwSpeaker.ctx.close();
    Module.kwSync();
    var note = document.getElementById('ended');
    if (note) note.hidden = false;
  },
});
