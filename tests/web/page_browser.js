// What the web tests' two browser clients share (chromium.js over the
// DevTools protocol, firefox.js over WebDriver BiDi): bounded waits, the
// wait for an expression of the page and for its frames, a key press held
// over frames, the picture's place on the page, and the browser's end.
'use strict';
const fs = require('fs');

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Runs promise p, failing with what after ms milliseconds.
function bounded(p, ms, what) {
  let timer;
  return Promise.race([
    p.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
    })
  ]);
}

// Where the game's picture lies on the page, in CSS pixels.
const PICTURE_CLIP = `(() => { const r = Module.pictureRect;
  return {x: r.x / r.dpr, y: r.y / r.dpr, width: r.w / r.dpr, height: r.h / r.dpr}; })()`;

// A browser process on a profile of its own; a client adds its protocol's
// eval(expression) and key(name, type).
class PageBrowser {
  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.errors = [];
    this.console = [];
  }

  // Waits until the expression is true, at most ms milliseconds.
  async waitFor(expression, ms, what) {
    const end = Date.now() + ms;
    for (;;) {
      let v = false;
      try {
        v = await this.eval(expression);
      } catch (e) {
        v = false;
      }
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what || expression}`);
      await sleep(50);
    }
  }

  // Waits until the page has shown n more frames.
  async frames(n) {
    const now = await this.eval('Module.framesPresented || 0');
    await this.waitFor(`(Module.framesPresented || 0) >= ${now + n}`, 10000, `${n} frames`);
  }

  // Holds a key for a few frames, then leaves it up for a few: the game
  // reads which keys are held once a frame, however busy the machine is.
  async press(name) {
    await this.key(name, 'keyDown');
    await this.frames(3);
    await this.key(name, 'keyUp');
    await this.frames(3);
  }

  // Asks the browser to close (closing, a promise), gives it 10 s to end
  // before killing it, and removes the profile.
  async end(closing, name) {
    try {
      await closing;
    } catch (e) {
      // already gone
    }
    await bounded(new Promise((r) => {
      if (this.proc.exitCode !== null) r();
      else this.proc.once('exit', r);
    }), 10000, `${name} exit`).catch(() => this.proc.kill('SIGKILL'));
    if (this.ws) this.ws.terminate();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

module.exports = {PageBrowser, PICTURE_CLIP, bounded, sleep};
