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

/// Opens the game at `base` with `switches`; waits for window.flankfall.ready (the first frame) unless
/// told not to.
async function openGame(page, base, switches = {}, {ready = true, timeout = 60000} = {}) {
  await page.goto(base + query(switches), {waitUntil: 'load', timeout});
  if (ready) await waitReady(page, timeout);
}

async function waitReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.flankfall && window.flankfall.ready, null, {timeout});
  await page.evaluate(() => window.flankfall.ready);
}

/// The state line of the frame now, parsed.
async function state(page) {
  return JSON.parse(await page.evaluate(() => window.flankfall.stateLine()));
}

async function frame(page) {
  return page.evaluate(() => window.flankfall.frame());
}

/// Waits until `predicate(state)` holds, tested in the page at every animation frame (so a state that
/// lasts one frame is seen); resolves to that state. `predicate` is sent as source: it sees only `s`
/// and `arg`.
async function waitState(page, predicate, {timeout = 60000, arg = null, polling = 'raf'} = {}) {
  const handle = await page.waitForFunction(
    ({source, arg: a}) => {
      const line = window.flankfall && window.flankfall.stateLine();
      if (!line) return false;
      try {
        const s = JSON.parse(line);
        // a state without the fields the predicate reads yet (null before the match scene) is not it
        return new Function('s', 'arg', `return (${source})(s, arg);`)(s, a) ? line : false;
      } catch {
        return false;
      }
    },
    {source: predicate.toString(), arg},
    {timeout, polling},
  );
  return JSON.parse(await handle.jsonValue());
}

/// Waits until the game has run `count` more frames.
async function waitFrames(page, count, timeout = 60000) {
  const start = await frame(page);
  await page.waitForFunction((until) => window.flankfall.frame() >= until, start + count, {timeout, polling: 'raf'});
}

/// A finger on the page through CDP's touch events (what a phone's touch screen sends).
class Finger {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
    this.at = null;
  }

  static async on(page) {
    return new Finger(await page.context().newCDPSession(page), page);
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

  /// A short tap: down, a frame or two, up.
  async tap(x, y) {
    await this.down(x, y);
    await waitFrames(this.page, 2);
    await this.up();
  }
}

module.exports = {CHROMIUM_ARGS, findChromium, launch, query, watchErrors, openGame, waitReady, state, frame, waitState, waitFrames, Finger};
