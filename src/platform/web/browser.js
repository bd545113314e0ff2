// The page's side of the browser layer: the canvas the frames go to, the
// keys, focus and visibility of the page as a queue of events, and the
// first gamepad. Under node (the replay checker) there is no page: the
// queue stays empty and frames go nowhere.
var LibraryTessaroonBrowser = {
  $WEB: {
    queue: [],
    ctx: null,
    image: null,
    presented: 0,
    listening: false,
    // SDL 1.2 key numbers of the keys that have no letter.
    named: {
      ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
      Escape: 27, Enter: 13, NumpadEnter: 271, Space: 32, Tab: 9, Backspace: 8,
      ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306,
      AltRight: 307, AltLeft: 308
    },
    // Keys of the game whose browser meaning (scrolling, help) must not
    // happen while playing.
    gameKeys: { 273: 1, 274: 1, 275: 1, 276: 1, 27: 1, 32: 1, 122: 1, 120: 1, 99: 1, 118: 1,
                282: 1, 283: 1, 258: 1, 260: 1, 262: 1, 264: 1 },
    push: function(kind, key) {
      // A page left alone for long must not grow the queue without end.
      if (WEB.queue.length < 512) WEB.queue.push(kind, key);
    },
    sdlKey: function(e) {
      var k = e.key;
      if (k && k.length === 1) {
        var c = k.toLowerCase().charCodeAt(0);
        if (c >= 97 && c <= 122) return c;
      }
      var code = e.code || '';
      var m;
      if ((m = /^Key([A-Z])$/.exec(code))) return m[1].toLowerCase().charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(code))) return 48 + Number(m[1]);
      if ((m = /^Numpad([0-9])$/.exec(code))) return 256 + Number(m[1]);
      if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 15) return 281 + Number(m[1]);
      return WEB.named[code] || 0;
    }
  },

  WebInit__deps: ['$WEB'],
  WebInit: function() {
    if (typeof window === 'undefined' || WEB.listening) return;
    WEB.listening = true;
    var onKey = function(down) {
      return function(e) {
        var key = WEB.sdlKey(e);
        if (!key) return;
        if (WEB.gameKeys[key] && !e.ctrlKey && !e.altKey && !e.metaKey) e.preventDefault();
        // Held keys repeat in the browser; SDL reports a key once.
        if (down && e.repeat) return;
        WEB.push(down ? 1 : 2, key);
      };
    };
    window.addEventListener('keydown', onKey(true), true);
    window.addEventListener('keyup', onKey(false), true);
    window.addEventListener('blur', function() { WEB.push(3, 0); });
    window.addEventListener('focus', function() { WEB.push(4, 0); });
    document.addEventListener('visibilitychange', function() { WEB.push(document.hidden ? 5 : 6, 0); });
  },

  // The game's frames go to a picture of their own size; the page shows it
  // on its canvas at the size that suits the screen (Module.showPicture),
  // or the canvas itself takes the picture where the page has no say.
  WebCanvasSize__deps: ['$WEB'],
  WebCanvasSize: function(w, h) {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var picture = canvas;
    if (Module['showPicture']) {
      picture = WEB.picture || document.createElement('canvas');
      WEB.picture = picture;
    }
    picture.width = w;
    picture.height = h;
    WEB.ctx = picture.getContext('2d', { alpha: false });
    WEB.image = WEB.ctx.createImageData(w, h);
    if (Module['onCanvasSize']) Module['onCanvasSize'](w, h);
  },

  WebPresent__deps: ['$WEB'],
  WebPresent: function(rgba, w, h) {
    if (!WEB.image) return;
    WEB.image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    WEB.ctx.putImageData(WEB.image, 0, 0);
    if (WEB.picture) Module['showPicture'](WEB.picture);
    Module['framesPresented'] = ++WEB.presented;
  },

  WebTakeEvent__deps: ['$WEB'],
  WebTakeEvent: function(key) {
    if (WEB.queue.length === 0) return 0;
    var kind = WEB.queue.shift();
    HEAP32[key >> 2] = WEB.queue.shift();
    return kind;
  },

  WebHasGamepads: function() {
    return (typeof navigator !== 'undefined' && navigator.getGamepads) ? 1 : 0;
  },

  // The first connected gamepad; its direction pad steers as the stick does.
  WebGamepad: function(axes, buttons) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; pads && i < pads.length; i++) {
      if (pads[i] && pads[i].connected) { pad = pads[i]; break; }
    }
    var pressed = function(n) { return pad && pad.buttons[n] && pad.buttons[n].pressed ? 1 : 0; };
    var axis = function(n) {
      var v = pad && pad.axes.length > n ? Math.round(pad.axes[n] * 32767) : 0;
      return Math.max(-32768, Math.min(32767, v | 0));
    };
    var x = axis(0), y = axis(1);
    if (pad && pad.mapping === 'standard') {
      if (pressed(14)) x = -32768;
      if (pressed(15)) x = 32767;
      if (pressed(12)) y = -32768;
      if (pressed(13)) y = 32767;
    }
    // A button is a gesture of the player's as a key is: it may start the sound.
    if (pad && Module['unlockAudio']) {
      for (i = 0; i < pad.buttons.length; i++) {
        if (pressed(i)) { Module['unlockAudio'](); break; }
      }
    }
    HEAP32[axes >> 2] = x;
    HEAP32[(axes >> 2) + 1] = y;
    for (i = 0; i < 10; i++) HEAPU8[buttons + i] = pressed(i);
  },

  WebSetTitle: function(title) {
    if (typeof document !== 'undefined') document.title = UTF8ToString(title);
  }
};

mergeInto(LibraryManager.library, LibraryTessaroonBrowser);
