// The web edition's benchmarks, in headless Chromium on a recorded game:
//   node web_bench.js BENCH_PAGE_DIR DESKTOP_REPLAY_TOOL REPLAY [RUNS]
// bench web_fps: frames presented per second over 20 s of the replay;
// ratio web_frame_vs_desktop: the median time of a frame's update and
// drawing in the browser against the desktop build on the same replay,
// both at the game's pace.
// Medians of RUNS runs (3 by default). Run from the desktop build's run
// directory (the tool reads image/ and sound/ there).
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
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
// one run straight after another), RUNS times.
function desktopUs() {
  const runs = [];
  for (let i = 0; i < RUNS; i++) {
    const out = execFileSync(tool, ['time', replay, '--paced', '--frames', String(SECONDS * 60)], {encoding: 'utf8'});
    runs.push(Number(/median_us ([0-9.]+)/.exec(out)[1]));
  }
  return runs;
}

async function browserRun(b, port, text) {
  await b.navigate(`http://127.0.0.1:${port}/`);
  await b.waitFor("typeof Module !== 'undefined' && Module.framesPresented > 30", 30000, 'the page');
  const ok = await b.eval(`(() => {
    FS.writeFile('/bench.rpl', ${JSON.stringify(text)});
    const name = '/bench.rpl', p = Module._malloc(64);
    for (let i = 0; i < name.length; i++) Module.HEAPU8[p + 8 + i] = name.charCodeAt(i);
    Module.HEAPU8[p + 8 + name.length] = 0;
    const rc = Module._WebPlayReplay(p + 8, p);
    Module._free(p);
    return rc === 0;
  })()`);
  if (!ok) throw new Error('the page could not read the replay');
  const f0 = await b.eval('Module.framesPresented');
  const t0 = Date.now();
  await sleep(SECONDS * 1000);
  const f1 = await b.eval('Module.framesPresented');
  const fps = (f1 - f0) / ((Date.now() - t0) / 1000);
  const stats = await b.eval(`(() => {
    const p = Module._malloc(16);
    Module._WebFrameStats(p, p + 4);
    Module._WebReplayStatus(p + 8, p + 12);
    const s = Array.from(Module.HEAP32.subarray(p >> 2, (p >> 2) + 4));
    Module._free(p);
    return {frames: s[0], median_us: s[1], replay_frame: s[2], failed_at: s[3]};
  })()`);
  if (stats.failed_at >= 0) throw new Error(`the replay's digest differs in the browser at frame ${stats.failed_at}`);
  return {fps, us: stats.median_us, frames: stats.frames};
}

serve(webDir, 0, async (server, port) => {
  let b, code = 0;
  try {
    const text = fs.readFileSync(replay, 'utf8');
    const desk = desktopUs();
    b = await Browser.launch();
    await b.open('about:blank');
    const runs = [];
    for (let i = 0; i < RUNS; i++) runs.push(await browserRun(b, port, text));
    const fps = median(runs.map((r) => r.fps)), web = median(runs.map((r) => r.us)), d = median(desk);
    console.log(`web runs: ${runs.map((r) => `${r.fps.toFixed(1)} fps ${r.us} us`).join(', ')}; desktop runs: ${desk.join(', ')} us`);
    console.log(`bench web_fps ${fps.toFixed(1)}`);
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
