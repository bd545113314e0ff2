// The game's state as the page exposes it to the page tests (WebGameState):
// which scene runs, the play scene's state and pause cursor, the settings
// and counters the tests look at.
'use strict';

const SCENE = {none: 0, title: 1, play: 2, logo: 5};
const PLAY = {main: 2, pause: 5};

const STATE = `(() => {
  const p = Module._malloc(32);
  Module._WebGameState(p);
  const s = Array.from(Module.HEAP32.subarray(p >> 2, (p >> 2) + 8));
  Module._free(p);
  return {scene: s[0], play: s[1], difficulty: s[2], time: s[3], volume: s[4], shots: s[5], menu: s[6],
          hitStop: s[7]};
})()`;

async function state(b) {
  return b.eval(STATE);
}

// Whether test (the source of a function of the state) holds now.
async function holds(b, test) {
  return b.eval(`(${test})(${STATE})`);
}

// Waits until test (the source of a function of the state) holds, at most
// ms milliseconds; the state then.
async function waitState(b, test, ms, what) {
  await b.waitFor(`(() => { if (typeof Module === 'undefined' || !Module._WebGameState) return false;
    const s = ${STATE}; return (${test})(s); })()`, ms, what);
  return state(b);
}

module.exports = {SCENE, PLAY, state, holds, waitState};
