// Replays in the web page, in headless Chromium with real key events:
//   node replay_page_test.js WEB_DIR OUT_DIR DESKTOP_GAME DESKTOP_REPLAY
// Plays a short game and returns to the title: the page keeps it, and the
// desktop game verifies the page's replay; "Watch the last game" plays it
// again with every check matching; a replay made on the desktop, opened in
// the page, matches too, and a file that is not a replay is one line.
'use strict';
const fs = require('fs');
const path = require('path');
const assert = require('assert');
const {execFileSync} = require('child_process');
const {Browser, sleep} = require('./chromium.js');
const {serve} = require('../../tools/web/serve.js');
const {waitState} = require('./game_state.js');

const [webDir, outDir, desktopGame, desktopReplay] = process.argv.slice(2);

const waitScene = (b, scene, what) => waitState(b, `s => s.scene === ${scene}`, 20000, what);

// The frames of a replay file: the count after the fixed head and the note.
function framesOf(bytes) {
  const b = Buffer.from(bytes);
  const head = 4236;
  return b.readUInt32LE(head + 4 + b.readUInt32LE(head));
}

// Opens bytes as a replay the way a chosen or dropped file is opened.
async function openBytes(b, bytes, name) {
  await b.eval(`(() => {
    const bytes = Uint8Array.from(atob('${Buffer.from(bytes).toString('base64')}'), (c) => c.charCodeAt(0));
    const file = new File([bytes], '${name}');
    const dt = new DataTransfer();
    dt.items.add(file);
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
  })()`);
}

// Waits for the end of watching a replay of that many frames.
async function watchedToTheEnd(b, frames, what) {
  await b.waitFor(`Module._WebWatchFrames() === ${frames} && Module._WebWatchStatus() > 1`, 60000,
                  `the end of ${what}`);
  await b.waitFor(`document.getElementById('replay-status').textContent.startsWith('Replay over')`,
                  5000, `the page's line at the end of ${what}`);
  const status = await b.eval(`document.getElementById('replay-status').textContent`);
  console.log(`${what}: ${status}`);
  assert.strictEqual(await b.eval('Module._WebWatchStatus()'), 2, `${what}: ${status}`);
  assert.match(status, /every check matched/);
}

serve(webDir, 0, async (server, port) => {
  let b, code = 0;
  try {
    b = await Browser.launch();
    await b.open(`http://127.0.0.1:${port}/`);
    await b.waitFor("typeof Module !== 'undefined' && Module.framesPresented > 10", 30000, 'the first frames');
    await b.press('z');
    await waitScene(b, 1, 'the title');
    await b.press('z');
    await waitScene(b, 2, 'a game');
    await b.key('z', 'keyDown');
    await sleep(1500);
    await b.key('z', 'keyUp');
    // Pause, down twice, RETURN TO TITLE.
    for (const k of ['v', 'ArrowDown', 'ArrowDown', 'z']) await b.press(k);
    await waitScene(b, 1, 'the title after the game');
    await sleep(300);
    const kept = await b.eval(`Array.from(FS.readFile('/save/replays/last.rpl'))`);
    assert(kept.length > 4300, `the page kept ${kept.length} bytes`);
    const pageReplay = path.join(outDir, 'page.rpl');
    fs.writeFileSync(pageReplay, Buffer.from(kept));
    console.log(execFileSync(desktopGame, ['--verify', pageReplay]).toString().trim());

    await b.click('#replay-last');
    await watchedToTheEnd(b, framesOf(kept), 'the last game');
    await waitScene(b, 1, 'the title after watching');

    await openBytes(b, fs.readFileSync(desktopReplay), 'desktop.rpl');
    await watchedToTheEnd(b, framesOf(fs.readFileSync(desktopReplay)), 'a desktop replay');
    await b.pageShot(path.join(outDir, 'chromium_replays.png'));

    await openBytes(b, Buffer.from('not a replay at all'), 'junk.rpl');
    await sleep(300);
    const said = await b.eval(`document.getElementById('replay-status').textContent`);
    assert.strictEqual(said, 'junk.rpl is not a Tessaroon replay.');
    assert.deepStrictEqual(b.errors, [], 'console errors');
    console.log('replays in the page: ok');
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
