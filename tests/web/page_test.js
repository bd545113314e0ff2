// The web edition in a real browser: headless Chromium, real key events.
//   node page_test.js WEB_DIR OUT_DIR
// Plays logo -> title -> a harder difficulty -> GAME START -> flying and
// firing -> the tab hidden and back (paused) -> pause -> back to the title, with screenshots of the title and
// of play (written to OUT_DIR) that must not be flat, and no console error
// at all; then reloads the page and finds the difficulty and the play time
// kept; then plays with a gamepad; then damages the stored settings file and
// finds the game playable.
'use strict';
const path = require('path');
const assert = require('assert');
const {Browser, sleep, pngColours} = require('./chromium.js');
const {serve} = require('../../tools/web/serve.js');

const [webDir, outDir] = process.argv.slice(2);
const SCENE = {title: 1, play: 2, logo: 5};
const PLAY_MAIN = 2, PLAY_PAUSE = 5;

// The game's state as the page exposes it (see WebGameState).
const STATE = `(() => {
  const p = Module._malloc(24);
  Module._WebGameState(p);
  const s = Array.from(Module.HEAP32.subarray(p >> 2, (p >> 2) + 6));
  Module._free(p);
  return {scene: s[0], play: s[1], difficulty: s[2], time: s[3], volume: s[4], shots: s[5]};
})()`;

async function state(b) {
  return b.eval(STATE);
}

async function waitState(b, test, ms, what) {
  await b.waitFor(`(() => { if (typeof Module === 'undefined' || !Module._WebGameState) return false;
    const s = ${STATE}; return (${test})(s); })()`, ms, what);
  return state(b);
}

async function started(b) {
  await b.waitFor("typeof Module !== 'undefined' && Module.framesPresented > 10", 30000, 'the first frames');
}

function notFlat(png, what) {
  const {width, height, colours} = pngColours(png);
  console.log(`${what}: ${width}x${height}, ${colours} colours`);
  assert(width >= 640 && height >= 360, `${what}: canvas shown at ${width}x${height}`);
  assert(colours >= 64, `${what}: only ${colours} colours`);
}

async function flow(b) {
  await started(b);
  let s = await state(b);
  assert.strictEqual(s.scene, SCENE.logo, 'the game starts with the logo');
  await b.press('z');
  s = await waitState(b, 's => s.scene === 1', 10000, 'the title');
  await sleep(1200);  // the title's pictures settle
  notFlat(await b.screenshot(path.join(outDir, 'web_title.png')), 'title');
  const audio = await b.eval('Module.audioState()');
  assert.strictEqual(audio.context, 'running', 'sound runs after the first key press');
  assert(audio.music, 'the title music plays');
  // The volume keys reach the music: F1 lowers it, F2 brings it back.
  await b.press('F1');
  const lower = await state(b);
  await b.press('F2');
  const back = await state(b);
  assert(lower.volume < s.volume || lower.volume < back.volume, `volume ${s.volume} -> ${lower.volume} -> ${back.volume}`);
  const gain = (await b.eval('Module.audioState()')).musicGain;
  assert(Math.abs(gain - back.volume / 128) < 1e-3, `music gain ${gain} for volume ${back.volume}`);
  // The canvas is shown at a whole multiple of its size, pixels kept sharp.
  const shown = await b.eval(`(() => { const c = document.querySelector('canvas'), r = c.getBoundingClientRect();
    return {w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering}; })()`);
  assert(shown.w % 640 === 0 && shown.w / 640 === shown.h / 360, `canvas shown at ${shown.w}x${shown.h}`);
  assert.strictEqual(shown.rendering, 'pixelated');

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
  notFlat(await b.screenshot(path.join(outDir, 'web_play.png')), 'play');
  await b.key('z', 'keyUp');
  s = await state(b);
  assert(s.shots > shots + 20, `shots fired: ${s.shots - shots}`);

  // A tab left for another stands still and comes back paused.
  const away = await state(b);
  await b.background(1500);
  s = await waitState(b, `s => s.play === ${PLAY_PAUSE}`, 5000, 'the pause menu after the tab was hidden');
  assert(s.time - away.time < 30, `the game ran ${s.time - away.time} frames while hidden`);
  await b.press('v');
  await waitState(b, `s => s.play === ${PLAY_MAIN}`, 5000, 'play resumed');

  // Pause, then RETURN TO TITLE (the third entry).
  await b.press('v');
  s = await waitState(b, `s => s.play === ${PLAY_PAUSE}`, 5000, 'the pause menu');
  await b.press('ArrowDown');
  await b.press('ArrowDown');
  await b.press('z');
  s = await waitState(b, 's => s.scene === 1', 10000, 'back on the title');
  return s;
}

async function reloadKeeps(b, was) {
  await sleep(500);
  const last = await state(b);
  await b.reload();
  await started(b);
  const s = await state(b);
  console.log(`reload: difficulty ${was.difficulty} -> ${s.difficulty}, play time ${last.time} -> ${s.time} frames`);
  assert.strictEqual(s.difficulty, was.difficulty, 'the difficulty survives a reload');
  assert(s.time >= last.time, `play time kept: ${last.time} before, ${s.time} after`);
}

// A gamepad as the browser reports one (standard mapping): button 0 is the
// first button (Z), the left stick steers.
async function gamepadPlays(b) {
  await b.eval(`(() => {
    const pad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
    window.fakePad = pad;
    Object.defineProperty(navigator, 'getGamepads', {value: () => [pad], configurable: true});
  })()`);
  const button = async (down) => {
    await b.eval(`fakePad.buttons[0].pressed = ${down}`);
    await b.frames(3);
  };
  await button(true);  // past the logo
  await button(false);
  await waitState(b, 's => s.scene === 1', 10000, 'the title, by gamepad');
  await button(true);  // GAME START
  await button(false);
  let s = await waitState(b, `s => s.scene === 2 && s.play === ${PLAY_MAIN}`, 15000, 'a game, by gamepad');
  const shots = s.shots;
  await b.eval('fakePad.axes[1] = -1');
  await button(true);
  await sleep(1000);
  await b.eval('fakePad.axes[1] = 0');
  await button(false);
  s = await state(b);
  assert(s.shots > shots + 10, `shots fired by gamepad: ${s.shots - shots}`);
}

async function damagedStillPlays(b) {
  // A settings file of the wrong size and random bytes, stored as the game stores it.
  await b.eval(`(() => {
    const junk = new Uint8Array(1000);
    for (let i = 0; i < junk.length; i++) junk[i] = (i * 7919 + 13) & 255;
    FS.writeFile('/save/config', junk);
    Module.persistSaves();
  })()`);
  await sleep(300);
  await b.reload();
  await started(b);
  await b.press('z');
  await waitState(b, 's => s.scene === 1', 10000, 'the title after a damaged save');
  await b.press('z');
  let s = await waitState(b, `s => s.scene === 2 && s.play === ${PLAY_MAIN}`, 15000, 'a game after a damaged save');
  // The buttons of the key map still answer: the shot fires.
  const shots = s.shots;
  await b.key('z', 'keyDown');
  await sleep(1000);
  await b.key('z', 'keyUp');
  s = await state(b);
  assert(s.shots > shots + 10, `shots fired after a damaged save: ${s.shots - shots}`);
}

serve(webDir, 0, async (server, port) => {
  let b, code = 0;
  try {
    b = await Browser.launch();
    await b.open(`http://127.0.0.1:${port}/`);
    const s = await flow(b);
    await reloadKeeps(b, s);
    await gamepadPlays(b);
    assert.deepStrictEqual(b.errors, [], 'console errors');
    await damagedStillPlays(b);
    assert.deepStrictEqual(b.errors, [], 'console errors');
    console.log('web page: ok');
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
