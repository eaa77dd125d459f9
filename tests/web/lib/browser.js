// Chromium for the browser tests: found on PATH (or FLANKFALL_CHROMIUM), started headless by playwright-core
// with WebGL 2 on SwiftShader and none of the background traffic a closed network refuses; and the
// helpers every case uses to open the game, read its state line and touch it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {chromium} = require('playwright-core');

// no background networking (the network here is closed), WebGL 2 on the software rasteriser
const CHROMIUM_ARGS = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--no-first-run',
  '--no-default-browser-check',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
];

function findChromium() {
  const given = process.env.FLANKFALL_CHROMIUM;
  if (given) return given;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set FLANKFALL_CHROMIUM)');
}

async function launch() {
  // playwright passes --no-sandbox itself; --mute-audio is left out so the page's sound goes to an output
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: CHROMIUM_ARGS,
    ignoreDefaultArgs: ['--mute-audio'],
  });
}

/// The page's query string from {key: value|true}: a bare key is a flag, key=value a switch with a value.
function query(switches) {
  const parts = [];
  for (const [key, value] of Object.entries(switches)) {
    if (value === false || value === undefined || value === null) continue;
    parts.push(value === true ? encodeURIComponent(key) : `${encodeURIComponent(key)}=${encodeURIComponent(value)}`);
  }
  return parts.length ? `?${parts.join('&')}` : '';
}

/// Collects what a page says is wrong: console errors and uncaught exceptions.
function watchErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('crash', () => errors.push('the page crashed'));
  return errors;
}

// Every read of the page goes through CDP's Runtime.evaluate, which, unlike playwright's evaluate (it runs
// as a user gesture), gives the page no user activation: the sound must wait for the test's first touch
// as it waits for a player's.
class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  static async on(page) {
    return new Game(page, await page.context().newCDPSession(page));
  }

  /// The value of a page expression, awaited when it is a promise (for at most `timeout` ms).
  async evaluate(expression, timeout = 90000) {
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`no answer in ${timeout} ms from ${expression.slice(0, 200)}`)), timeout);
    });
    const asked = this.cdp.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    const {result, exceptionDetails} = await Promise.race([asked, late]).finally(() => clearTimeout(timer));
    if (exceptionDetails) throw new Error(`${expression.slice(0, 200)}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  /// Opens the game at `base` with `switches`; waits for window.flankfall.ready (the first frame) unless
  /// told not to.
  async open(base, switches = {}, {ready = true, timeout = 60000} = {}) {
    await this.page.goto(base + query(switches), {waitUntil: 'load', timeout});
    if (ready) await this.ready(timeout);
  }

  async ready(timeout = 60000) {
    await this.until('!!(window.flankfall && window.flankfall.ready)', timeout);
    await this.evaluate('window.flankfall.ready.then(() => true)');
  }

  /// Waits until a page expression is truthy, tested at every animation frame; resolves to its value.
  async until(expression, timeout = 60000) {
    const value = await this.evaluate(`new Promise((resolve) => {
      const deadline = performance.now() + ${timeout};
      const check = () => {
        let v = null;
        try { v = (${expression}); } catch (e) { v = null; }
        // (a promise would be adopted, not handed back)
        if (v) return resolve(typeof v.then === 'function' ? true : v);
        if (performance.now() > deadline) return resolve(null);
        requestAnimationFrame(check);
      };
      check();
    })`, timeout + 30000);
    if (!value) throw new Error(`timed out after ${timeout} ms waiting for ${expression.slice(0, 300)}`);
    return value;
  }

  /// The state line of the frame now, parsed.
  async state() {
    return JSON.parse(await this.evaluate('window.flankfall.stateLine()'));
  }

  async frame() {
    return this.evaluate('window.flankfall.frame()');
  }

  /// Waits until `predicate(s, arg)` holds for the state line, tested at every animation frame (so a
  /// state that lasts a frame is seen); resolves to that state. `predicate` goes to the page as source.
  async waitState(predicate, {timeout = 60000, arg = null} = {}) {
    const test = `((line) => { if (!line) return null; const s = JSON.parse(line);
      return (${predicate.toString()})(s, ${JSON.stringify(arg)}) ? line : null; })(window.flankfall && window.flankfall.stateLine())`;
    try {
      return JSON.parse(await this.until(test, timeout));
    } catch (error) {
      const last = await this.evaluate('window.flankfall && window.flankfall.stateLine()').catch(() => '');
      throw new Error(`${predicate.toString()} never held; the last state: ${String(last).slice(0, 600)}`, {cause: error});
    }
  }

  /// Waits until the game has run `count` more frames.
  async waitFrames(count, timeout = 60000) {
    const until = (await this.frame()) + count;
    await this.until(`window.flankfall.frame() >= ${until}`, timeout);
  }
}

/// A finger on the page through CDP's touch events (what a phone's touch screen sends).
class Finger {
  constructor(game) {
    this.game = game;
    this.cdp = game.cdp;
    this.at = null;
  }

  async down(x, y) {
    this.at = {x, y};
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  }

  async move(x, y) {
    this.at = {x, y};
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x, y, id: 1}]});
  }

  async up() {
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    this.at = null;
  }

  /// A short tap: down, a few frames, up.
  async tap(x, y) {
    await this.down(x, y);
    await this.game.waitFrames(3);
    await this.up();
  }
}

module.exports = {CHROMIUM_ARGS, findChromium, launch, query, watchErrors, Game, Finger};
