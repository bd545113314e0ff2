// A small WebDriver BiDi client for the web tests, the Firefox twin of
// chromium.js: starts Debian's firefox-esr headless on a fresh profile,
// opens one page, sends real key and mouse input, evaluates expressions,
// takes screenshots and collects console errors, with the same calls as
// the DevTools client. Every wait is bounded.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('/usr/share/nodejs/ws');
const {PageBrowser, PICTURE_CLIP, bounded, sleep} = require('./page_browser.js');

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

// Keys as WebDriver names them: the letter itself, or a code point of its
// own for a key without one.
const KEYS = {
  ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
  Escape: '\uE00C', Enter: '\uE007', F1: '\uE031', F2: '\uE032', z: 'z', x: 'x', c: 'c', v: 'v'
};

// A quiet profile: no first-run pages, updates, reports or sound.
const PREFS = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.disabledForTesting': true,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'extensions.update.enabled': false,
  'media.volume_scale': '0.0',
  'full-screen-api.allow-trusted-requests-only': false,
  'full-screen-api.transition-duration.enter': '0 0',
  'full-screen-api.transition-duration.leave': '0 0',
  'full-screen-api.warning.timeout': 0
};

class Browser extends PageBrowser {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaroon-firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'),
                     Object.entries(PREFS).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
    // The headless screen: a full-screen page is this size.
    const env = {...process.env, MOZ_HEADLESS: '1', MOZ_HEADLESS_WIDTH: '1920', MOZ_HEADLESS_HEIGHT: '1080'};
    const args = ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port', '0', 'about:blank'];
    const proc = spawn(FIREFOX, args, {stdio: ['ignore', 'pipe', 'pipe'], env});
    let out = '';
    const endpoint = await bounded(new Promise((resolve, reject) => {
      const take = (d) => {
        out += d;
        const m = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(out);
        if (m) resolve(m[1]);
      };
      proc.stdout.on('data', take);
      proc.stderr.on('data', take);
      proc.on('exit', (code) => reject(new Error(`firefox exited (${code}): ${out}`)));
    }), 60000, 'firefox start');
    const b = new Browser(proc, profile);
    await b.connect(`${endpoint}/session`);
    return b;
  }

  async connect(endpoint) {
    this.ws = new WebSocket(endpoint, {perMessageDeflate: false});
    this.ws.on('message', (data) => this.onMessage(JSON.parse(data)));
    await bounded(new Promise((resolve, reject) => {
      this.ws.once('open', resolve);
      this.ws.once('error', reject);
    }), 10000, 'BiDi connection');
    const s = await this.send('session.new', {capabilities: {alwaysMatch: {unhandledPromptBehavior: {default: 'dismiss'}}}});
    this.version = s.capabilities.browserVersion;
    await this.send('session.subscribe', {events: ['log.entryAdded']});
    const tree = await this.send('browsingContext.getTree', {maxDepth: 0});
    this.context = tree.contexts[0].context;
  }

  onMessage(msg) {
    if (msg.id && this.pending.has(msg.id)) {
      const {resolve, reject} = this.pending.get(msg.id);
      this.pending.delete(msg.id);
      if (msg.type === 'error') reject(new Error(`${msg.error}: ${msg.message}`));
      else resolve(msg.result);
      return;
    }
    if (msg.method === 'log.entryAdded') {
      const e = msg.params;
      const text = e.text || (e.args || []).map((a) => a.value).join(' ');
      this.console.push(`${e.level}: ${text}`);
      if (e.level === 'error' || e.level === 'warn') this.errors.push(`${e.type} ${e.level}: ${text}`);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return bounded(new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.ws.send(JSON.stringify({id, method, params}));
    }), 30000, method);
  }

  async open(url) {
    await this.navigate(url);
  }

  async navigate(url) {
    await this.send('browsingContext.navigate', {context: this.context, url, wait: 'interactive'});
  }

  async reload() {
    await this.send('browsingContext.reload', {context: this.context, wait: 'interactive'});
  }

  // Evaluates an expression in the page (awaited when it is a promise) and
  // hands back its value as JSON would.
  async eval(expression) {
    const r = await this.send('script.evaluate', {
      expression: `Promise.resolve(${expression}).then((v) => JSON.stringify(v === undefined ? null : v))`,
      target: {context: this.context}, awaitPromise: true, resultOwnership: 'none', userActivation: false
    });
    if (r.type === 'exception') {
      throw new Error(`eval ${expression.slice(0, 80)}: ${r.exceptionDetails.text}`);
    }
    return JSON.parse(r.result.value);
  }

  async key(name, type) {
    await this.send('input.performActions', {
      context: this.context,
      actions: [{type: 'key', id: 'keyboard', actions: [{type, value: KEYS[name]}]}]
    });
  }

  // Another tab in front for ms milliseconds, then this one again.
  async background(ms, whileHidden) {
    const {context} = await this.send('browsingContext.create', {type: 'tab'});
    await this.send('browsingContext.activate', {context});
    await this.waitFor("document.visibilityState === 'hidden'", 10000, 'the page hidden');
    if (whileHidden) await whileHidden('start');
    await sleep(ms);
    if (whileHidden) await whileHidden('end');
    await this.send('browsingContext.activate', {context: this.context});
    await this.send('browsingContext.close', {context});
    await this.waitFor("document.visibilityState === 'visible'", 10000, 'the page shown again');
  }

  async shot(clip) {
    const params = {context: this.context, origin: 'viewport'};
    if (clip) params.clip = {type: 'box', ...clip};
    const {data} = await this.send('browsingContext.captureScreenshot', params);
    return Buffer.from(data, 'base64');
  }

  async screenshot(file) {
    const png = await this.shot(await this.eval(PICTURE_CLIP));
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  async pageShot(file) {
    const png = await this.shot(null);
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // The page's size in CSS pixels and its device pixel ratio (Firefox has
  // no touch to emulate here: a phone is its size).
  async setViewport({width, height, dpr = 1}) {
    await this.send('browsingContext.setViewport', {context: this.context, viewport: {width, height},
                                                    devicePixelRatio: dpr});
  }

  async resetViewport() {
    await this.send('browsingContext.setViewport', {context: this.context, viewport: null, devicePixelRatio: null});
  }

  async preload(source) {
    const {script} = await this.send('script.addPreloadScript', {functionDeclaration: `() => { ${source}; }`});
    return script;
  }

  async removePreload(id) {
    await this.send('script.removePreloadScript', {script: id});
  }

  async click(selector) {
    const r = await this.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return {x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2)}; })()`);
    await this.send('input.performActions', {
      context: this.context,
      actions: [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
                 actions: [{type: 'pointerMove', x: r.x, y: r.y}, {type: 'pointerDown', button: 0},
                           {type: 'pointerUp', button: 0}]}]
    });
  }

  async close() {
    await this.end(this.send('browser.close', {}), 'firefox');
  }
}

module.exports = {Browser};
