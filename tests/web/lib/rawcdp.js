// Chromium driven over the DevTools protocol directly, for what playwright-core cannot show: a page going
// hidden. Playwright turns on focus emulation for every page it attaches to, and a page under focus
// emulation stays "visible" whatever happens to its tab; a page opened here has no such override, so
// bringing another tab to the front really hides it (visibilitychange, no more animation frames), as a
// player switching tabs does.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {CHROMIUM_ARGS, findChromium} = require('./browser.js');

class RawChromium {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flankfall-cdp-'));
    const args = [
      '--headless',
      '--remote-debugging-port=0',
      `--user-data-dir=${profile}`,
      ...CHROMIUM_ARGS,
      'about:blank',
    ];
    // Chromium refuses to start as root with its sandbox on
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(findChromium(), args, {stdio: ['ignore', 'ignore', 'pipe']});
    let stderr = '';
    child.stderr.on('data', (d) => (stderr = (stderr + d).slice(-4000)));
    const portFile = path.join(profile, 'DevToolsActivePort');
    const deadline = Date.now() + 30000;
    while (!fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').split('\n').length < 2) {
      if (child.exitCode !== null || Date.now() > deadline) {
        child.kill('SIGKILL');
        throw new Error(`Chromium did not open its DevTools port:\n${stderr}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    const [port, browserPath] = fs.readFileSync(portFile, 'utf8').trim().split('\n');
    const raw = new RawChromium(child, profile);
    await raw.connect(`ws://127.0.0.1:${port}${browserPath}`);
    return raw;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 0;
    this.pending = new Map();
    this.listeners = [];
  }

  connect(url) {
    return new Promise((ok, fail) => {
      this.socket = new WebSocket(url);
      this.socket.onopen = () => ok();
      this.socket.onerror = (e) => fail(new Error(`DevTools socket: ${e.message || 'error'}`));
      this.socket.onmessage = (event) => {
        const message = JSON.parse(event.data);
        if (message.id !== undefined) {
          const waiter = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (!waiter) return;
          if (message.error) waiter.fail(new Error(`${waiter.method}: ${message.error.message}`));
          else waiter.ok(message.result);
        } else {
          for (const listen of this.listeners) listen(message);
        }
      };
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = ++this.nextId;
    return new Promise((ok, fail) => {
      this.pending.set(id, {ok, fail, method});
      this.socket.send(JSON.stringify({id, method, params, sessionId}));
    });
  }

  /// A new tab at `url` (in the browser's one window), attached; {targetId, sessionId, evaluate(expr)}.
  async open(url, {width, height, touch = false}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank', newWindow: false});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const tab = new RawTab(this, targetId, sessionId);
    await this.send('Runtime.enable', {}, sessionId);
    await this.send('Page.enable', {}, sessionId);
    await this.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: touch}, sessionId);
    if (touch) await this.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5}, sessionId);
    const loaded = new Promise((ok) => {
      const listen = (m) => {
        if (m.sessionId === sessionId && m.method === 'Page.loadEventFired') {
          this.listeners.splice(this.listeners.indexOf(listen), 1);
          ok();
        }
      };
      this.listeners.push(listen);
    });
    await this.send('Page.navigate', {url}, sessionId);
    await loaded;
    return tab;
  }

  async close() {
    try {
      await this.send('Browser.close');
    } catch {
      // gone already
    }
    await new Promise((ok) => {
      if (this.child.exitCode !== null) return ok();
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      this.child.once('exit', () => {
        clearTimeout(timer);
        ok();
      });
    });
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class RawTab {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') this.errors.push(`page error: ${m.params.exceptionDetails.text}`);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
        this.errors.push(`console: ${m.params.args.map((a) => a.value ?? a.description).join(' ')}`);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  /// The value of a page expression (awaited when it is a promise, for at most `timeout` ms).
  async evaluate(expression, timeout = 90000) {
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`no answer in ${timeout} ms from ${expression.slice(0, 200)}`)), timeout);
    });
    const asked = this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    const {result, exceptionDetails} = await Promise.race([asked, late]).finally(() => clearTimeout(timer));
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  /// Waits until the expression is truthy, checking every `every` ms.
  async waitFor(expression, {timeout = 60000, every = 100} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((r) => setTimeout(r, every));
    }
  }

  async bringToFront() {
    await this.browser.send('Target.activateTarget', {targetId: this.targetId});
  }

  async touch(type, x, y) {
    await this.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]});
  }
}

module.exports = {RawChromium};
