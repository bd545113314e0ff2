// The web edition's benchmarks, in headless Chromium on a recorded game:
//   node web_bench.js BENCH_PAGE_DIR DESKTOP_REPLAY_TOOL REPLAY [RUNS]
// bench web_game_steps_per_s: game steps a second over 20 s of the replay
// (the wall clock's 62.5 is the aim); bench web_fps: frames presented a
// second over the same 20 s; bench web_first_frame_ms: from asking for
// the page, with nothing of it kept in the browser, to its first drawn
// frame, served from the local server; ratio web_frame_vs_desktop: the
// median time of a frame's update and drawing in the browser against the
// desktop build on the same replay, both at the game's pace, the two sides
// run in turns. Medians of RUNS runs (3 by default). Run from the desktop
// build's run directory (the tool reads image/ and sound/ there).
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const {Browser, sleep} = require('../tests/web/chromium.js');
const {serve} = require('../tools/web/serve.js');

const [webDir, tool, replay, runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg || 3);
const SECONDS = 20;

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

// The desktop's median frame time over the same frames, played at the
// game's pace as the page plays them (a frame after a wait costs more than
// one run straight after another).
function desktopUs() {
  const out = execFileSync(tool, ['time', replay, '--paced', '--frames', String(SECONDS * 60)], {encoding: 'utf8'});
  return Number(/median_us ([0-9.]+)/.exec(out)[1]);
}

async function browserRun(b, port, text) {
  const origin = `http://127.0.0.1:${port}`;
  // A first visit: nothing of the page kept from the run before.
  await b.send('Storage.clearDataForOrigin', {origin, storageTypes: 'all'});
  await b.send('Network.clearBrowserCache');
  await b.navigate(`${origin}/`);
  await b.waitFor("typeof Module !== 'undefined' && Module.framesPresented > 30", 30000, 'the page');
  const firstMs = await b.eval('Module.firstFrameMs');
  const ok = await b.eval(`(() => {
    FS.writeFile('/bench.rpl', Uint8Array.from(atob(${JSON.stringify(text)}), (c) => c.charCodeAt(0)));
    const name = '/bench.rpl', p = Module._malloc(64);
    for (let i = 0; i < name.length; i++) Module.HEAPU8[p + 8 + i] = name.charCodeAt(i);
    Module.HEAPU8[p + 8 + name.length] = 0;
    const rc = Module._WebPlayReplay(p + 8, p);
    Module._free(p);
    return rc === 0;
  })()`);
  if (!ok) throw new Error('the page could not read the replay');
  const count = '({frames: Module.framesPresented, steps: Module._WebGameSteps(), t: performance.now()})';
  const a = await b.eval(count);
  await sleep(SECONDS * 1000);
  const z = await b.eval(count);
  const seconds = (z.t - a.t) / 1000;
  const stats = await b.eval(`(() => {
    const p = Module._malloc(16);
    Module._WebFrameStats(p, p + 4);
    Module._WebReplayStatus(p + 8, p + 12);
    const s = Array.from(Module.HEAP32.subarray(p >> 2, (p >> 2) + 4));
    Module._free(p);
    return {frames: s[0], median_us: s[1], replay_frame: s[2], failed_at: s[3]};
  })()`);
  // A game that left the recorded one still costs what a game costs, but
  // the figure is then not of the same frames: said with the figures.
  if (stats.failed_at >= 0) console.log(`note: the replay's digest differs in the browser from frame ${stats.failed_at}`);
  return {fps: (z.frames - a.frames) / seconds, steps: (z.steps - a.steps) / seconds, us: stats.median_us, firstMs};
}

serve(webDir, 0, async (server, port) => {
  let b, code = 0;
  try {
    const text = fs.readFileSync(replay).toString('base64');
    b = await Browser.launch();
    await b.open('about:blank');
    await b.send('Network.enable');
    const runs = [], desk = [];
    for (let i = 0; i < RUNS; i++) {
      desk.push(desktopUs());
      runs.push(await browserRun(b, port, text));
    }
    const load = os.loadavg()[0].toFixed(1);
    const fps = median(runs.map((r) => r.fps)), steps = median(runs.map((r) => r.steps));
    const web = median(runs.map((r) => r.us)), d = median(desk), first = median(runs.map((r) => r.firstMs));
    console.log(`web runs: ${runs.map((r) => `${r.steps.toFixed(2)} steps/s ${r.fps.toFixed(1)} fps ${r.us} us first frame ${r.firstMs.toFixed(0)} ms`).join(', ')}`);
    console.log(`desktop runs: ${desk.join(', ')} us; load average ${load} on ${os.cpus().length} processors`);
    console.log(`bench web_game_steps_per_s ${steps.toFixed(2)}`);
    console.log(`bench web_fps ${fps.toFixed(1)}`);
    console.log(`bench web_first_frame_ms ${first.toFixed(0)}`);
    console.log(`bench web_frame_us ${web}`);
    console.log(`bench desktop_frame_us ${d}`);
    console.log(`ratio web_frame_vs_desktop ${(web / d).toFixed(2)}`);
  } catch (e) {
    console.error(e.stack || e);
    code = 1;
  } finally {
    if (b) await b.close();
    server.close();
    process.exit(code);
  }
});
