// A small DevTools-protocol client for the web tests: starts Debian's
// chromium headless on a fresh profile, opens one page, sends real key
// events, evaluates expressions, takes screenshots and collects console
// errors. Every wait is bounded.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const WebSocket = require('/usr/share/nodejs/ws');
const {PageBrowser, PICTURE_CLIP, bounded, sleep} = require('./page_browser.js');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// Keys as the DevTools protocol wants them.
const KEYS = {
  ArrowUp: {key: 'ArrowUp', code: 'ArrowUp', keyCode: 38},
  ArrowDown: {key: 'ArrowDown', code: 'ArrowDown', keyCode: 40},
  ArrowLeft: {key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37},
  ArrowRight: {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
  Escape: {key: 'Escape', code: 'Escape', keyCode: 27},
  F1: {key: 'F1', code: 'F1', keyCode: 112},
  F2: {key: 'F2', code: 'F2', keyCode: 113}
};
for (const c of 'zxcv') KEYS[c] = {key: c, code: 'Key' + c.toUpperCase(), keyCode: c.toUpperCase().charCodeAt(0), text: c};

class Browser extends PageBrowser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaroon-chromium-'));
    const args = [
      '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--disable-default-apps', '--mute-audio',
      // Headless tabs are never hidden, so the frame callback keeps running.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--window-size=1400,900', `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'
    ];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const proc = spawn(CHROMIUM, args, {stdio: ['ignore', 'ignore', 'pipe']});
    let stderr = '';
    const endpoint = await bounded(new Promise((resolve, reject) => {
      proc.stderr.on('data', (d) => {
        stderr += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
        if (m) resolve(m[1]);
      });
      proc.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${stderr}`)));
    }), 30000, 'chromium start');
    const b = new Browser(proc, profile);
    await b.connect(endpoint);
    return b;
  }

  constructor(proc, profile) {
    super(proc, profile);
    this.listeners = [];
  }

  connect(endpoint) {
    this.ws = new WebSocket(endpoint, {perMessageDeflate: false});
    this.ws.on('message', (data) => this.onMessage(JSON.parse(data)));
    return bounded(new Promise((resolve, reject) => {
      this.ws.once('open', resolve);
      this.ws.once('error', reject);
    }), 10000, 'DevTools connection');
  }

  onMessage(msg) {
    if (msg.id && this.pending.has(msg.id)) {
      const {resolve, reject} = this.pending.get(msg.id);
      this.pending.delete(msg.id);
      if (msg.error) reject(new Error(JSON.stringify(msg.error)));
      else resolve(msg.result);
      return;
    }
    const p = msg.params || {};
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = (p.args || []).map((a) => a.value !== undefined ? a.value : a.description).join(' ');
      this.console.push(`${p.type}: ${text}`);
      if (p.type === 'error' || p.type === 'warning' || p.type === 'assert') this.errors.push(`console.${p.type}: ${text}`);
    } else if (msg.method === 'Runtime.exceptionThrown') {
      const d = p.exceptionDetails || {};
      this.errors.push(`exception: ${d.exception ? d.exception.description : d.text}`);
    } else if (msg.method === 'Log.entryAdded' && p.entry && p.entry.level === 'error') {
      this.errors.push(`log: ${p.entry.text} ${p.entry.url || ''}`);
    }
  }

  send(method, params = {}, session = this.session) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (session) msg.sessionId = session;
    return bounded(new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.ws.send(JSON.stringify(msg));
    }), 30000, method);
  }

  // Opens the page in a new tab and watches its console.
  async open(url) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'}, null);
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true}, null);
    this.session = sessionId;
    this.targetId = targetId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.navigate(url);
  }

  // Puts another tab in front for ms milliseconds: the page is hidden, as a
  // tab the player left, then shown again.
  async background(ms, whileHidden) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'}, null);
    await this.send('Target.activateTarget', {targetId}, null);
    await this.waitFor("document.visibilityState === 'hidden'", 10000, 'the page hidden');
    if (whileHidden) await whileHidden('start');
    await sleep(ms);
    if (whileHidden) await whileHidden('end');
    await this.send('Target.activateTarget', {targetId: this.targetId}, null);
    await this.send('Target.closeTarget', {targetId}, null);
    await this.waitFor("document.visibilityState === 'visible'", 10000, 'the page shown again');
  }

  async navigate(url) {
    await this.send('Page.navigate', {url});
  }

  async reload() {
    await this.send('Page.reload', {ignoreCache: true});
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`eval ${expression.slice(0, 80)}: ${d.exception ? d.exception.description : d.text}`);
    }
    return r.result.value;
  }

  async key(name, type) {
    const k = KEYS[name];
    const ev = {type, key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode};
    if (type === 'keyDown' && k.text) {
      ev.type = 'keyDown';
      ev.text = k.text;
    }
    await this.send('Input.dispatchKeyEvent', ev);
  }

  // A PNG of the game's picture as shown on the page, in device pixels.
  async screenshot(file) {
    const clip = await this.eval(PICTURE_CLIP);
    const {data} = await this.send('Page.captureScreenshot', {format: 'png', clip: {...clip, scale: 1}});
    const png = Buffer.from(data, 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // A PNG of the whole page, in device pixels.
  async pageShot(file) {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    const png = Buffer.from(data, 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // The page's size in CSS pixels and its device pixel ratio; mobile and
  // touch as a phone's.
  async setViewport({width, height, dpr = 1, mobile = false}) {
    await this.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: dpr, mobile,
                                                           screenWidth: width, screenHeight: height});
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: mobile, maxTouchPoints: mobile ? 5 : 1});
    if (mobile) await this.send('Emulation.setEmitTouchEventsForMouse', {enabled: true, configuration: 'mobile'});
  }

  async resetViewport() {
    await this.send('Emulation.clearDeviceMetricsOverride');
    await this.send('Emulation.setTouchEmulationEnabled', {enabled: false});
    await this.send('Emulation.setEmitTouchEventsForMouse', {enabled: false});
  }

  // A script run in every page before its own, until removed.
  async preload(source) {
    const {identifier} = await this.send('Page.addScriptToEvaluateOnNewDocument', {source});
    return identifier;
  }

  async removePreload(id) {
    await this.send('Page.removeScriptToEvaluateOnNewDocument', {identifier: id});
  }

  // A real click (a gesture of the player's) in the middle of an element.
  async click(selector) {
    const r = await this.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', {type, x: r.x, y: r.y, button: 'left', clickCount: 1});
    }
  }

  async close() {
    await this.end(this.send('Browser.close', {}, null), 'chromium');
  }
}

// The pixels of a PNG (8-bit RGB or RGBA, as the browsers write their
// screenshots): width, height and one 0xRRGGBB number a pixel.
function pngPixels(png) {
  let pos = 8, width = 0, height = 0, depth = 0, type = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const kind = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0), height = body.readUInt32BE(4), depth = body[8], type = body[9];
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`unexpected PNG type ${type}/${depth}`);
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  const pixels = new Uint32Array(width * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = line[i];
      if (f === 1) p += a;
      else if (f === 2) p += b;
      else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = p & 255;
    }
    for (let x = 0; x < width; x++) pixels[y * width + x] = (row[x * bpp] << 16) | (row[x * bpp + 1] << 8) | row[x * bpp + 2];
    row.copy(prev);
  }
  return {width, height, pixels};
}

// The number of distinct colours of a PNG.
function pngColours(png) {
  const {width, height, pixels} = pngPixels(png);
  return {width, height, colours: new Set(pixels).size};
}

module.exports = {Browser, bounded, sleep, pngColours, pngPixels};
