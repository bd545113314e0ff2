// The browser's audio under the mixer calls: one AudioContext, decoded
// buffers, eight effect channels and one music player, each behind its
// own gain. The context starts suspended; the player's first key press,
// click, touch or gamepad button resumes it, and music asked for before
// that starts then. A hidden tab's game stands still, and so does its
// sound: the context is suspended while the tab is hidden.
var LibraryTessaroonAudio = {
  $WEBAUDIO: {
    ctx: null,
    buffers: [],   // id -> { buffer: AudioBuffer or null, failed }
    channels: [],  // 0..7 -> { source, gain, id, endAt }
    music: null,   // { source, gain, id, loop } of the piece asked for
    musicVolume: 1,
    effectsStarted: 0,
    hidden: false,
    unlock: function() {
      var ctx = WEBAUDIO.ctx;
      if (!ctx || ctx.state === 'running' || WEBAUDIO.hidden) return;
      ctx.resume().then(function() { WEBAUDIO.startMusic(); }, function() {});
    },
    stop: function(source) {
      if (!source) return;
      source.onended = null;
      try { source.stop(); } catch (e) {}
      source.disconnect();
    },
    // Starts the piece asked for once the context runs and it is decoded.
    startMusic: function() {
      var m = WEBAUDIO.music, ctx = WEBAUDIO.ctx;
      if (!m || m.source || !ctx || ctx.state !== 'running') return;
      var b = WEBAUDIO.buffers[m.id];
      if (!b || !b.buffer) return;
      var source = ctx.createBufferSource();
      source.buffer = b.buffer;
      source.loop = m.loop;
      source.connect(m.gain);
      source.onended = function() { if (m.source === source) m.source = null; };
      source.start();
      m.source = source;
    }
  },

  WebAudioOpen__deps: ['$WEBAUDIO'],
  WebAudioOpen: function() {
    if (WEBAUDIO.ctx) return 1;
    var Ctx = typeof AudioContext !== 'undefined' ? AudioContext :
              (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
    if (!Ctx) return 0;
    // The page may have opened it already, while the game was loading.
    try { WEBAUDIO.ctx = Module['audioContext'] || new Ctx(); } catch (e) { return 0; }
    for (var i = 0; i < 8; i++) WEBAUDIO.channels[i] = { source: null, gain: null, id: -1, endAt: 0 };
    ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function(type) {
      window.addEventListener(type, WEBAUDIO.unlock, true);
    });
    Module['unlockAudio'] = WEBAUDIO.unlock;
    var follow = function() {
      var ctx = WEBAUDIO.ctx;
      WEBAUDIO.hidden = document.hidden;
      if (document.hidden) {
        WEBAUDIO.wasRunning = ctx.state === 'running';
        if (WEBAUDIO.wasRunning) ctx.suspend();
      } else if (WEBAUDIO.wasRunning) {
        WEBAUDIO.wasRunning = false;
        ctx.resume().then(function() { WEBAUDIO.startMusic(); }, function() {});
      }
    };
    document.addEventListener('visibilitychange', follow);
    Module['audioState'] = function() {
      var m = WEBAUDIO.music;
      return { context: WEBAUDIO.ctx.state, clock: WEBAUDIO.ctx.currentTime, music: !!(m && m.source),
               effects: WEBAUDIO.effectsStarted,
               musicGain: m ? m.gain.gain.value : WEBAUDIO.musicVolume };
    };
    return 1;
  },

  WebAudioClose__deps: ['$WEBAUDIO'],
  WebAudioClose: function() {
    for (var i = 0; i < 8; i++) _WebAudioHalt(i);
    _WebAudioMusicHalt();
  },

  WebAudioLoad__deps: ['$WEBAUDIO'],
  WebAudioLoad: function(bytes, len) {
    var id = WEBAUDIO.buffers.length;
    var entry = { buffer: null, failed: false };
    WEBAUDIO.buffers.push(entry);
    var data = HEAPU8.slice(bytes, bytes + len).buffer;
    WEBAUDIO.ctx.decodeAudioData(data, function(buffer) {
      entry.buffer = buffer;
      if (WEBAUDIO.music && WEBAUDIO.music.id === id) WEBAUDIO.startMusic();
    }, function() { entry.failed = true; });
    return id;
  },

  WebAudioFree__deps: ['$WEBAUDIO'],
  WebAudioFree: function(id) {
    if (WEBAUDIO.buffers[id]) WEBAUDIO.buffers[id] = { buffer: null, failed: true };
  },

  WebAudioPlay__deps: ['$WEBAUDIO', 'WebAudioHalt'],
  WebAudioPlay: function(channel, id, loop, volume) {
    _WebAudioHalt(channel);
    var ctx = WEBAUDIO.ctx, b = WEBAUDIO.buffers[id];
    // Before the first key press an effect is not kept for later.
    if (ctx.state !== 'running' || !b || !b.buffer) return;
    var ch = WEBAUDIO.channels[channel];
    var gain = ctx.createGain();
    gain.gain.value = volume;
    gain.connect(ctx.destination);
    var source = ctx.createBufferSource();
    source.buffer = b.buffer;
    source.loop = !!loop;
    source.connect(gain);
    source.onended = function() { if (ch.source === source) ch.source = null; };
    source.start();
    ch.source = source, ch.gain = gain, ch.id = id;
    ch.endAt = loop ? Infinity : ctx.currentTime + b.buffer.duration;
    WEBAUDIO.effectsStarted++;
  },

  WebAudioHalt__deps: ['$WEBAUDIO'],
  WebAudioHalt: function(channel) {
    var ch = WEBAUDIO.channels[channel];
    if (!ch || !ch.source) return;
    WEBAUDIO.stop(ch.source);
    ch.gain.disconnect();
    ch.source = null, ch.gain = null, ch.id = -1;
  },

  WebAudioPlaying__deps: ['$WEBAUDIO'],
  WebAudioPlaying: function(channel) {
    var ch = WEBAUDIO.channels[channel];
    return ch && ch.source && WEBAUDIO.ctx.currentTime < ch.endAt ? 1 : 0;
  },

  // A sample's volume reaches the channels playing it at once, as in the mixer.
  WebAudioChunkVolume__deps: ['$WEBAUDIO'],
  WebAudioChunkVolume: function(id, volume) {
    WEBAUDIO.channels.forEach(function(ch) {
      if (ch.source && ch.id === id) ch.gain.gain.value = volume;
    });
  },

  WebAudioMusic__deps: ['$WEBAUDIO', 'WebAudioMusicHalt'],
  WebAudioMusic: function(id, loop, volume) {
    _WebAudioMusicHalt();
    var gain = WEBAUDIO.ctx.createGain();
    gain.gain.value = volume;
    gain.connect(WEBAUDIO.ctx.destination);
    WEBAUDIO.musicVolume = volume;
    WEBAUDIO.music = { source: null, gain: gain, id: id, loop: !!loop };
    WEBAUDIO.startMusic();
  },

  WebAudioMusicVolume__deps: ['$WEBAUDIO'],
  WebAudioMusicVolume: function(volume) {
    WEBAUDIO.musicVolume = volume;
    if (WEBAUDIO.music) WEBAUDIO.music.gain.gain.value = volume;
  },

  WebAudioMusicHalt__deps: ['$WEBAUDIO'],
  WebAudioMusicHalt: function() {
    var m = WEBAUDIO.music;
    if (!m) return;
    WEBAUDIO.stop(m.source);
    m.gain.disconnect();
    WEBAUDIO.music = null;
  }
};

mergeInto(LibraryManager.library, LibraryTessaroonAudio);
