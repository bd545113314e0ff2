// The web edition in a real browser, headless, driven with real key events:
//   node page_test.js WEB_DIR OUT_DIR [chromium|firefox]
// Plays logo -> title -> a harder difficulty -> GAME START -> flying and
// firing -> the tab hidden (sound suspended) and back (paused) -> pause ->
// back to the title -> Escape, and the game starts again at the logo;
// then reloads the page and finds the difficulty, the play time and a
// volume change kept; plays with a gamepad; damages the stored settings
// file and finds the game playable; looks at the picture at several
// device pixel ratios and sizes, full screen and on a phone; counts the
// game's steps at 60 and 120 display frames a second; blocks the storage;
// breaks the download; plays with the server gone; and last finds a new
// build in place of the kept one. Screenshots go to OUT_DIR (names start
// with the browser's), no console error at all.
'use strict';
const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {sleep, pngColours, pngPixels} = require('./chromium.js');
const {serve, handler, listen} = require('../../tools/web/serve.js');
const {PLAY, SCENE, holds, state, waitState} = require('./game_state.js');

const [webDir, outDir, browserName = 'chromium'] = process.argv.slice(2);
const PLAY_MAIN = PLAY.main, PLAY_PAUSE = PLAY.pause;
const VOLUME_STEP = 10;
let soundDevice = true;
const shot = (name) => path.join(outDir, `${browserName}_${name}.png`);

async function launch() {
  if (browserName === 'firefox') return require('./firefox.js').Browser.launch();
  return require('./chromium.js').Browser.launch();
}

// Presses a key of the play scene until the state shows it taken
// (test, the source of a function of the state), at most four times. The
// play scene reads no key during a hit stop (the half second after the
// player is hit), and it pauses by itself when a browser tells of a focus
// loss late: so each try waits for the end of a hit stop, and looks first
// whether the state is there already.
async function pressUntil(b, key, test, what) {
  const seen = (s) => `${s.scene} ${s.play} ${s.menu}`;
  let before = null;
  for (let tries = 0; tries < 4; tries++) {
    const s = await waitState(b, 's => s.hitStop <= 0', 5000, `the end of a hit stop before ${what}`);
    if (await holds(b, test)) return state(b);
    if (before === seen(s)) console.log(`${what}: a press of ${key} was not taken, once more`);
    before = seen(s);
    await b.press(key);
  }
  return waitState(b, test, 5000, what);
}

// Whether the browser has a sound device: the game's sound runs, or a
// context of the test's own can be started.
async function hasSoundDevice(b) {
  if ((await b.eval('Module.audioState().context')) === 'running') return true;
  return b.eval(`(() => {
    const c = new AudioContext();
    return Promise.race([c.resume().then(() => true), new Promise((r) => setTimeout(() => r(false), 2000))])
      .finally(() => c.close()); })()`);
}

async function started(b) {
  await b.waitFor("typeof Module !== 'undefined' && Module.framesPresented > 10", 30000, 'the first frames');
}

function notFlat(png, what) {
  const {width, height, colours} = pngColours(png);
  console.log(`${what}: ${width}x${height}, ${colours} colours`);
  assert(width >= 640 && height >= 360, `${what}: picture shown at ${width}x${height}`);
  assert(colours >= 64, `${what}: only ${colours} colours`);
}

async function flow(b) {
  await started(b);
  let s = await state(b);
  assert.strictEqual(s.scene, SCENE.logo, 'the game starts with the logo');
  await b.press('z');
  s = await waitState(b, 's => s.scene === 1', 10000, 'the title');
  await b.frames(2);  // the title's picture on the page
  notFlat(await b.screenshot(shot('title')), 'title');
  soundDevice = await hasSoundDevice(b);
  if (!soundDevice) console.log(`${browserName} has no sound device here: the checks of the sound are left out`);
  if (soundDevice) {
    // The first key press starts the sound, and the title music with it.
    await b.waitFor("Module.audioState().context === 'running'", 5000, 'sound running after the first key press');
    await b.waitFor('Module.audioState().music', 5000, 'the title music');
  }
  // The volume keys reach the music: F1 lowers it a step, F2 raises it a step.
  assert(s.volume >= VOLUME_STEP, `a first run's volume (${s.volume}) that F1 can lower`);
  await b.press('F1');
  const lower = await state(b);
  assert.strictEqual(lower.volume, s.volume - VOLUME_STEP, 'the volume after F1');
  await b.press('F2');
  const back = await state(b);
  assert.strictEqual(back.volume, s.volume, 'the volume after F2');
  const gain = (await b.eval('Module.audioState()')).musicGain;
  // (the gain follows the volume with or without a device)
  assert(Math.abs(gain - back.volume / 128) < 1e-3, `music gain ${gain} for volume ${back.volume}`);

  // One step right from the stored difficulty, then GAME START.
  const before = s.difficulty;
  const wanted = before >= 3 ? 0 : before + 1;
  await b.press('ArrowRight');
  await b.press('z');
  s = await waitState(b, 's => s.scene === 2', 10000, 'the play scene');
  assert.strictEqual(s.difficulty, wanted, 'the difficulty chosen on the title');
  s = await waitState(b, `s => s.play === ${PLAY_MAIN}`, 15000, 'play under way');

  // Fly about and fire for a few seconds.
  const shots = s.shots;
  await b.key('z', 'keyDown');
  for (const dir of ['ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowLeft']) {
    await b.key(dir, 'keyDown');
    await sleep(700);
    await b.key(dir, 'keyUp');
  }
  notFlat(await b.screenshot(shot('play')), 'play');
  await waitState(b, `s => s.shots > ${shots + 20}`, 10000, 'shots fired');
  await b.key('z', 'keyUp');

  // A tab left for another stands still, its sound with it, and comes back
  // paused with its sound.
  const hidden = {};
  let hiddenAudio = null;
  await b.background(1500, async (phase) => {
    hidden[phase] = await state(b);
    if (phase === 'end') hiddenAudio = await b.eval('Module.audioState().context');
  });
  assert.strictEqual(hiddenAudio, 'suspended', 'the sound of a hidden tab');
  const ran = hidden.end.time - hidden.start.time;
  assert(ran <= 2, `the game ran ${ran} frames in 1.5 s hidden`);
  s = await waitState(b, `s => s.play === ${PLAY_PAUSE}`, 10000, 'the pause menu after the tab was hidden');
  if (soundDevice) {
    await b.waitFor("Module.audioState().context === 'running'", 5000, 'the sound back with the tab');
  }
  await pressUntil(b, 'v', `s => s.play === ${PLAY_MAIN}`, 'play resumed');

  // Pause, then RETURN TO TITLE (the third entry).
  await pressUntil(b, 'v', `s => s.play === ${PLAY_PAUSE}`, 'the pause menu');
  s = await pressUntil(b, 'ArrowDown', `s => s.play === ${PLAY_PAUSE} && s.menu === 2`, 'RETURN TO TITLE chosen');
  assert.strictEqual(s.menu, 2, 'the cursor on RETURN TO TITLE');
  await b.press('z');
  s = await waitState(b, 's => s.scene === 1', 10000, 'back on the title');
  return s;
}

// Escape ends the game as on the desktop; the page saves and starts it
// again at the logo, in the same page, and the keys answer.
async function escapeStartsAgain(b) {
  await b.eval('window.samePage = 1');
  await b.key('Escape', 'keyDown');
  await waitState(b, 's => s.scene === 0', 5000, 'the game ended by Escape');
  await b.key('Escape', 'keyUp');
  const t0 = Date.now();
  await waitState(b, 's => s.scene === 5', 15000, 'the logo again');
  const ms = Date.now() - t0;
  // Within two seconds on a machine of its own; a loaded one is given more.
  console.log(`started again in ${ms} ms`);
  assert(ms < 10000, `the logo came back after ${ms} ms`);
  assert.strictEqual(await b.eval('window.samePage'), 1, 'no navigation');
  await b.press('z');
  return waitState(b, 's => s.scene === 1', 10000, 'the title after starting again');
}

// The settings file as stored in the browser's IndexedDB, then what of it
// is looked at (c, its bytes): null where there is none.
function stored(what) {
  return `new Promise((done) => {
    const open = indexedDB.open('/save');
    open.onerror = () => done(null);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/save/config');
      get.onsuccess = () => {
        const c = get.result && get.result.contents;
        done(c ? ((c) => ${what})(c) : null);
      };
      get.onerror = () => done(null);
    };
  })`;
}

// Slot n of the stored settings file.
function storedSlot(n) {
  return stored(`new DataView(c.buffer, c.byteOffset, c.byteLength).getInt32(${4 * n}, true)`);
}

async function reloadKeeps(b, was) {
  // A volume change is stored as it is made, not only when the page goes.
  await b.press('F1');
  const changed = await state(b);
  await b.waitFor(`${storedSlot(52)}.then((v) => v === ${changed.volume})`, 5000, 'the volume change stored');
  await b.press('F2');
  const last = await state(b);
  await b.waitFor(`${storedSlot(52)}.then((v) => v === ${last.volume})`, 5000, 'the volume change back stored');
  await b.reload();
  await started(b);
  const s = await state(b);
  console.log(`reload: difficulty ${was.difficulty} -> ${s.difficulty}, play time ${last.time} -> ${s.time} frames`);
  assert.strictEqual(s.difficulty, was.difficulty, 'the difficulty survives a reload');
  assert.strictEqual(s.volume, last.volume, 'the volume survives a reload');
  assert(s.time >= last.time, `play time kept: ${last.time} before, ${s.time} after`);
}

// A gamepad as the browser reports one (standard mapping): button 0 is the
// first button (Z), the left stick steers; a button starts the sound.
async function gamepadPlays(b) {
  const before = await b.eval('Module.audioState().context');
  await b.eval(`(() => {
    const pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
    window.fakePad = pad;
    Object.defineProperty(navigator, 'getGamepads', {value: () => [pad], configurable: true});
    window.resumes = 0;
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function() { window.resumes++; return resume.call(this); };
  })()`);
  const button = async (down) => {
    await b.eval(`fakePad.buttons[0].pressed = ${down}`);
    await b.frames(3);
  };
  await button(true);  // past the logo
  await button(false);
  const resumes = await b.eval('window.resumes');
  console.log(`sound before the gamepad: ${before}; resumed by the button: ${resumes}`);
  if (before !== 'running') assert(resumes > 0, 'a gamepad button asks for the sound');
  await waitState(b, 's => s.scene === 1', 10000, 'the title, by gamepad');
  await button(true);  // GAME START
  await button(false);
  let s = await waitState(b, `s => s.scene === 2 && s.play === ${PLAY_MAIN}`, 15000, 'a game, by gamepad');
  const shots = s.shots;
  await b.eval('fakePad.axes[1] = -1');
  await button(true);
  await waitState(b, `s => s.shots > ${shots + 10}`, 10000, 'shots fired by gamepad');
  await b.eval('fakePad.axes[1] = 0');
  await button(false);
}

async function keysButton(b) {
  // The Keys button ends the game and opens the key setup in its place (the
  // setup's screen, with no logo before it); up's key becomes C there, and
  // the focus, which had C, takes the up arrow.
  await b.eval("document.getElementById('keys').click()");
  await waitState(b, 's => s.scene === 0', 5000, 'the game ended by the Keys button');
  await waitState(b, 's => s.scene === 1', 5000, 'the key setup');
  await sleep(300);
  await b.press('z');
  await b.press('c');
  await sleep(300);
  await b.key('Escape', 'keyDown');
  await waitState(b, 's => s.scene === 0', 5000, 'the key setup left by Escape');
  await b.key('Escape', 'keyUp');
  await waitState(b, 's => s.scene === 5', 5000, 'the game again after the key setup');
  assert.strictEqual(await b.eval(storedSlot(310)), 99, "up's key stored as C");
  assert.strictEqual(await b.eval(storedSlot(350)), 273, "the focus's key stored as the up arrow");
}

async function damagedStillPlays(b) {
  // A settings file of the wrong size and random bytes, as the page finds
  // it at its next start: the newest save, kept as storage.js keeps one when
  // the page goes (the page going now keeps its own first, which this one
  // then replaces).
  const junk = Buffer.alloc(1000);
  for (let i = 0; i < junk.length; i++) junk[i] = (i * 7919 + 13) & 255;
  const note = JSON.stringify({seq: 1e9, data: junk.toString('base64')});
  const id = await b.preload(`localStorage.setItem('tessaroon save/config', ${JSON.stringify(note)})`);
  await b.reload();
  await started(b);
  await b.removePreload(id);
  assert.strictEqual(await b.eval("FS.readFile('/save/config').length"), 1000, 'the damaged file read at the start');
  await b.press('z');
  await waitState(b, 's => s.scene === 1', 10000, 'the title after a damaged save');
  await b.press('z');
  let s = await waitState(b, `s => s.scene === 2 && s.play === ${PLAY_MAIN}`, 15000, 'a game after a damaged save');
  // The buttons of the key map still answer: the shot fires.
  const shots = s.shots;
  await b.key('z', 'keyDown');
  await waitState(b, `s => s.shots > ${shots + 10}`, 10000, 'shots fired after a damaged save');
  await b.key('z', 'keyUp');
}

// Every game pixel is a whole k x k block of device pixels in a shot of
// the page: each pixel equals the top-left pixel of its block.
function wholeBlocks(png, r) {
  const {width, pixels} = pngPixels(png);
  let wrong = 0;
  for (let y = r.y; y < r.y + r.h; y++) {
    const top = r.y + Math.floor((y - r.y) / r.k) * r.k;
    for (let x = r.x; x < r.x + r.w; x++) {
      const left = r.x + Math.floor((x - r.x) / r.k) * r.k;
      if (pixels[y * width + x] !== pixels[top * width + left]) wrong++;
    }
  }
  return wrong;
}

async function layoutAt(b, viewport) {
  await b.setViewport(viewport);
  const w = Math.round(viewport.width * (viewport.dpr || 1));
  await b.waitFor(`Module.pictureRect && document.getElementById('screen').width === ${w}`, 5000, 'the page laid out again');
  await b.frames(2);
  return b.eval('Module.pictureRect');
}

// Crisp at every zoom: the largest whole factor of device pixels; the help
// line costs nothing; full screen at 3x on 1920 x 1080; a phone sees all.
async function crispEverywhere(b) {
  // A zoom changes the page's size in CSS pixels with the ratio.
  for (const [dpr, width, height] of [[1.25, 1280, 720], [1.5, 1300, 740], [2, 1100, 640]]) {
    const r = await layoutAt(b, {width, height, dpr});
    const k = Math.floor(Math.min(Math.round(width * dpr) / 640, Math.round(height * dpr) / 360));
    assert.strictEqual(r.k, k, `factor at devicePixelRatio ${dpr}`);
    // The buttons and lines over the picture are not the picture.
    const overlays = "document.querySelectorAll('#toolbar, #help, #notes').forEach((e) => e.style.visibility = ";
    await b.eval(overlays + "'hidden')");
    const png = await b.pageShot(shot(`dpr_${dpr}`));
    await b.eval(overlays + "'')");
    assert.strictEqual(pngPixels(png).width, Math.round(width * dpr), `the shot is in device pixels at ${dpr}`);
    const wrong = wholeBlocks(png, r);
    console.log(`devicePixelRatio ${dpr}: ${r.k}x at ${r.x},${r.y}, ${wrong} pixels off their block`);
    assert.strictEqual(wrong, 0, `pixels off their ${r.k} x ${r.k} block at devicePixelRatio ${dpr}`);
  }
  for (const [w, h, k] of [[1920, 1080, 3], [1280, 720, 2]]) {
    const r = await layoutAt(b, {width: w, height: h});
    assert.strictEqual(r.k, k, `factor in a ${w} x ${h} page (the help line shown)`);
  }
  // The full-screen button on a 1920 x 1080 screen.
  await layoutAt(b, {width: 1920, height: 1080});
  await b.eval(`(() => { window.fullscreenRefused = false;
    document.addEventListener('fullscreenerror', () => { window.fullscreenRefused = true; }, {once: true}); })()`);
  await b.click('#fullscreen');
  await b.waitFor('!!document.fullscreenElement || window.fullscreenRefused', 5000, 'full screen');
  if (await b.eval('window.fullscreenRefused')) {
    // Headless Firefox has no full screen to give: its page is the screen's size already.
    console.log(`${browserName} refuses full screen headless: the 1920 x 1080 page is looked at instead`);
  }
  await b.frames(2);
  const full = await b.eval('Module.pictureRect');
  assert.strictEqual(full.k, 3, 'full screen at 3x');
  await b.pageShot(shot('fullscreen'));
  // The Escape that leaves full screen ends nothing.
  if (!(await b.eval('window.fullscreenRefused'))) {
    await b.eval(`(() => { window.gameEnds = 0; const end = Module.onGameEnd;
      Module.onGameEnd = () => { window.gameEnds++; end(); }; })()`);
    await b.press('Escape');
    await b.eval('document.fullscreenElement && document.exitFullscreen()');
    await b.waitFor('!document.fullscreenElement', 5000, 'full screen left');
    await b.frames(5);
    assert.strictEqual(await b.eval('window.gameEnds'), 0, 'the Escape that leaves full screen ends the game');
  }
  // A phone held upright, smaller than the picture: all of it, scaled down.
  const phone = await layoutAt(b, {width: 390, height: 844, dpr: 1, mobile: true});
  console.log(`phone: picture ${phone.w}x${phone.h} at ${phone.x},${phone.y}`);
  assert(phone.x >= 0 && phone.y >= 0 && phone.x + phone.w <= 390 && phone.y + phone.h <= 844,
         `the whole picture on the phone: ${JSON.stringify(phone)}`);
  assert.strictEqual(phone.w, 390, 'the picture as wide as the phone');
  assert(await b.eval("!!document.getElementById('needs-keys')"), 'the phone is told about the keys');
  await b.pageShot(shot('phone'));
  await b.resetViewport();
}

// The browser's frames come from a clock of the test's own, so the count
// is exact however busy the machine: 62.5 game steps a second at 60 and at
// 120 display frames a second.
const FAKE_DISPLAY = `(() => {
  let t = 1000;
  window.displayHz = 60;
  window.displayTime = () => t;
  window.stall = 0;
  window.displayFrames = 0;
  window.requestAnimationFrame = (cb) => setTimeout(() => {
    window.displayFrames++;
    t += 1000 / window.displayHz + window.stall;
    window.stall = 0;
    cb(t);
  }, 0);
})()`;

async function keepsTime(b) {
  const id = await b.preload(FAKE_DISPLAY);
  await b.reload();
  await started(b);
  for (const hz of [60, 120]) {
    const from = await b.eval(`(() => { window.displayHz = ${hz};
      return {t: displayTime(), steps: Module._WebGameSteps()}; })()`);
    await b.waitFor(`displayTime() >= ${from.t + 4000}`, 30000, `4 s of display frames at ${hz} Hz`);
    const to = await b.eval('({t: displayTime(), steps: Module._WebGameSteps()})');
    const rate = (to.steps - from.steps) / ((to.t - from.t) / 1000);
    console.log(`${hz} Hz: ${to.steps - from.steps} steps in ${(to.t - from.t).toFixed(0)} ms: ${rate.toFixed(2)} a second`);
    assert(Math.abs(rate - 62.5) < 0.5, `${rate} game steps a second at ${hz} Hz`);
  }
  // A stall of a second is not made up.
  const before = await b.eval(`(() => { const n = displayFrames; window.stall = 1000;
    requestAnimationFrame = ((raf) => (cb) => raf(displayFrames < n + 6 ? cb : () => { window.later = cb; }))(requestAnimationFrame);
    return {frames: n, steps: Module._WebGameSteps()}; })()`);
  await b.waitFor('!!window.later', 10000, 'six display frames');
  const after = await b.eval('Module._WebGameSteps()');
  assert(after - before.steps <= 12, `${after - before.steps} steps over a stall and five frames`);
  await b.removePreload(id);
}

// Storage that cannot be used, as a browser blocking site data gives it
// (local storage throws; IndexedDB throws, or opens with an error): the game
// plays, and the page says once that its progress will not be kept.
const NO_STORAGE = {
  throws: `(() => {
    const no = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', {get: no, configurable: true});
    Object.defineProperty(window, 'localStorage', {get: no, configurable: true});
  })()`,
  fails: `(() => {
    Object.defineProperty(window, 'localStorage', {get: () => { throw new DOMException('denied', 'SecurityError'); },
                                                   configurable: true});
    IDBFactory.prototype.open = function() {
      const req = {};
      setTimeout(() => req.onerror && req.onerror.call(req, {preventDefault() {}}), 0);
      return req;
    };
  })()`
};

async function storageBlocked(b) {
  for (const [how, source] of Object.entries(NO_STORAGE)) {
    const id = await b.preload(source);
    await b.reload();
    await started(b);
    await b.waitFor("!!document.getElementById('no-storage')", 5000, `the line about storage that ${how}`);
    const lines = await b.eval("document.querySelectorAll('#no-storage').length");
    assert.strictEqual(lines, 1, 'the storage line once');
    await b.press('z');
    await waitState(b, 's => s.scene === 1', 10000, `the title without storage (${how})`);
    await b.pageShot(shot(`no_storage_${how}`));
    await b.removePreload(id);
  }
}

// A server whose data file is missing or cut off halfway.
function faultyServer(fault) {
  const serveDir = handler(webDir);
  return new Promise((ready) => listen((req, res) => {
    if (!req.url.startsWith('/tessaroon.data')) return serveDir(req, res);
    if (fault === '404') return res.writeHead(404).end();
    const data = fs.readFileSync(path.join(webDir, 'tessaroon.data.gz'));
    res.writeHead(200, {'Content-Type': 'application/octet-stream', 'Content-Length': data.length});
    res.write(data.subarray(0, data.length >> 1));
    setTimeout(() => res.destroy(), 1500);
  }, 0, (server, port) => ready({server, port})));
}

async function loadFailures(b, url) {
  for (const fault of ['404', 'cut']) {
    const {server, port} = await faultyServer(fault);
    try {
      await b.navigate(`http://127.0.0.1:${port}/`);
      if (fault === 'cut') {
        await b.waitFor("/MB of/.test(document.getElementById('progress').textContent) && !document.getElementById('loading').hidden",
                        10000, 'the progress bar with bytes loaded');
        await b.pageShot(shot('loading'));
      }
      await b.waitFor("!document.getElementById('failure').hidden", 15000, `the message for a ${fault} data file`);
      const text = await b.eval("document.getElementById('failure-text').textContent");
      console.log(`${fault}: ${text}`);
      assert(await b.eval("!!document.querySelector('#failure #retry')"), 'a Retry button');
      await b.pageShot(shot(`failure_${fault}`));
    } finally {
      server.close();
    }
  }
  // A browser without WebAssembly SIMD is told so.
  const id = await b.preload('WebAssembly.validate = () => false');
  await b.navigate(url);
  await b.waitFor("!document.getElementById('failure').hidden", 15000, 'the message for a browser without SIMD');
  const text = await b.eval("document.getElementById('failure-text').textContent");
  assert(/SIMD/.test(text), `the message without SIMD: ${text}`);
  await b.removePreload(id);
  // The failed loads are the test's doing: their console lines are not the game's.
  b.errors.length = 0;
}

// After one visit, the game plays with the server gone.
async function offline(b, url, server) {
  await b.navigate(url);
  await started(b);
  await b.waitFor(`navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => Promise.all(k.map((n) =>
    caches.open(n).then((c) => c.keys())))).then((l) => l.flat().some((r) => r.url.includes('tessaroon.data')))`,
                  30000, 'the game kept for offline');
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await b.reload();
  await started(b);
  await b.press('z');
  await waitState(b, 's => s.scene === 1', 10000, 'the title with the server gone');
  notFlat(await b.screenshot(shot('offline')), 'offline');
}

// A new build replaces the kept one: after a visit to one build, the same
// address serves another (its page and code differ, so its files have other
// hashes and its service worker is another); the next visit runs it,
// the offline copy comes to hold it alone, and it is the one that plays
// with the server gone.
async function newBuildReplaces(b) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaroon-next-build-'));
  for (const f of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, f), path.join(next, f));
  const page = path.join(next, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>Tessaroon</title>',
                                                              '<title>Tessaroon</title>\n<meta name="build" content="next">'));
  fs.appendFileSync(path.join(next, 'tessaroon.js'), '\n// the next build\n');
  execFileSync(process.execPath, [path.join(__dirname, '../../tools/web/stamp.js'), next,
                                  path.join(__dirname, '../../src/platform/web/sw.js')]);
  const buildOf = (dir) => /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
  const first = buildOf(webDir), second = buildOf(next);
  assert.notStrictEqual(first, second, 'the next build has a service worker of its own');
  const nextCode = JSON.parse(fs.readFileSync(path.join(next, 'files.json')))['tessaroon.js'];
  const handlers = {first: handler(webDir), next: handler(next)};
  let serving = handlers.first;
  const {server, port} = await new Promise((ready) => listen((req, res) => serving(req, res), 0,
                                                             (server, port) => ready({server, port})));
  const kept = `caches.keys().then((k) => k.filter((n) => n.startsWith('tessaroon-')).join(' '))`;
  const isNext = "!!document.querySelector('meta[name=build][content=next]')";
  try {
    await b.navigate(`http://127.0.0.1:${port}/`);
    await started(b);
    await b.waitFor(`${kept}.then((k) => k === 'tessaroon-${first}')`, 30000, 'the first build kept');
    // Visits as a player makes them (a reload of the test's own would pass
    // the offline copy by).
    serving = handlers.next;
    await b.navigate(`http://127.0.0.1:${port}/`);
    await started(b);
    assert(await b.eval('!!navigator.serviceWorker.controller'), 'the page under its offline copy');
    assert(await b.eval(isNext), "the next build's page on the next visit");
    assert(await b.eval(`performance.getEntriesByType('resource').some((e) => e.name.includes('tessaroon.js?v=${nextCode.hash}'))`),
           "the next build's code on the next visit");
    await b.waitFor(`${kept}.then((k) => k === 'tessaroon-${second}')`, 30000, 'the next build kept in place of the first');
    server.closeAllConnections();
    await new Promise((r) => server.close(r));
    await b.navigate(`http://127.0.0.1:${port}/`);
    await started(b);
    assert(await b.eval(isNext), 'the next build with the server gone');
    await b.press('z');
    await waitState(b, 's => s.scene === 1', 10000, 'the title of the next build with the server gone');
  } finally {
    server.close();
    fs.rmSync(next, {recursive: true, force: true});
  }
}

serve(webDir, 0, async (server, port) => {
  let b, code = 0;
  const url = `http://127.0.0.1:${port}/`;
  try {
    b = await launch();
    console.log(`${browserName} ${b.version || ''}`);
    await b.open(url);
    await flow(b);
    const s = await escapeStartsAgain(b);
    await reloadKeeps(b, s);
    await gamepadPlays(b);
    await keysButton(b);
    assert.deepStrictEqual(b.errors, [], 'console errors');
    await damagedStillPlays(b);
    await crispEverywhere(b);
    await keepsTime(b);
    await storageBlocked(b);
    assert.deepStrictEqual(b.errors, [], 'console errors');
    await loadFailures(b, url);
    await offline(b, url, server);
    await newBuildReplaces(b);
    assert.deepStrictEqual(b.errors, [], 'console errors');
    console.log(`web page (${browserName}): ok`);
  } catch (e) {
    console.error(e.stack || e);
    if (b) console.error('console:', b.console.join('\n'), '\nerrors:', b.errors.join('\n'));
    code = 1;
  } finally {
    if (b) await b.close();
    server.close();
    process.exit(code);
  }
});
