// Flankfall's browser build in a real headless Chromium (WebGL 2 on SwiftShader, Web Audio, IndexedDB,
// a service worker), driven through touch like a phone and read through window.flankfall.stateLine() (the
// state-dump line of the current frame). Run by tests/web/run, which serves build-web/site.
//
// SwiftShader draws a few frames a second at phone sizes, so the cases reach their states with the
// game's own switches: skip-logo, fixed-step (so frames, not seconds, count), autoplay, and video=none
// where nothing needs drawing (a whole match then plays in a few seconds).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');

const {serve} = require('./lib/server.js');
const {launch, watchErrors, openGame, waitReady, state, waitState, waitFrames, Finger, query} = require('./lib/browser.js');
const {installTap} = require('./lib/audio.js');
const board = require('./lib/board.js');
const {decode} = require('./lib/png.js');
const {storedRecord} = require('./lib/save.js');
const {RawChromium} = require('./lib/rawcdp.js');

const SITE = process.env.FLANKFALL_WEB_SITE;
const ARTIFACTS = process.env.FLANKFALL_WEB_ARTIFACTS;
if (!SITE || !ARTIFACTS) throw new Error('run through tests/web/run (it sets FLANKFALL_WEB_SITE and FLANKFALL_WEB_ARTIFACTS)');

const SEED = 5;
const MOBILE = {hasTouch: true, isMobile: true};

let server;
let browser;

before(async () => {
  server = await serve(SITE);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function newPage(options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = watchErrors(page);
  return {context, page, errors};
}

function noErrors(errors) {
  assert.deepEqual(errors, [], 'the page reported errors');
}

// A match begins on the first touch (before it the opponent's name shows); resolves once the clock runs.
async function startMatch(page, finger, {width, height}) {
  await waitState(page, (s) => s.scene === 'Flankfall' && s.mode !== null);
  await finger.tap(width / 2, height * 0.55);
  return waitState(page, (s) => s.mode === 'Game' && s.playing === true && s.timeLeft < 59.9, {timeout: 90000});
}

// Board probes: each cell whose centre no soldier, item or marker stands near, on a screenshot, must show
// the cell's colour in the state line read just before and just after it (a tile that is turning is left
// out). Returns {probed, matched, colours: Set, misses}.
function probeBoard(image, before, afterShot, {width, height, scale}) {
  const near = (s, wx, wz) =>
    (s.units || []).some((u) => Math.hypot(u.x - wx, u.z - wz) < 1.4) ||
    (s.items || []).some((i) => Math.hypot(i.x - wx, i.z - wz) < 1.4) ||
    Object.values(s.markers || {}).some((m) => m.active && Math.hypot(m.x - wx, m.z - wz) < 1.6);
  const result = {probed: 0, matched: 0, colours: new Set(), misses: []};
  for (let y = 0; y < 7; ++y) {
    for (let x = 0; x < 5; ++x) {
      const cell = before.board[y][x];
      if (afterShot.board[y][x] !== cell) continue;
      const [wx, , wz] = board.cellCentre(x, y);
      if (near(before, wx, wz) || near(afterShot, wx, wz)) continue;
      const [sx, sy] = board.project(board.cellCentre(x, y), width, height);
      // the HUD's top band and the result banner sit over the far rows on short screens: keep to the
      // middle of the screen's height
      if (sy < height * 0.22) continue;
      const colour = board.patch(image, Math.round(sx * scale), Math.round(sy * scale), Math.max(1, Math.round(2 * scale)));
      result.probed += 1;
      if (board.classify(colour) === cell) {
        result.matched += 1;
        result.colours.add(cell);
      } else {
        result.misses.push(`cell (${x}, ${y}) ${cell}: [${colour}]`);
      }
    }
  }
  return result;
}

async function screenshotProbe(page, name, view) {
  const beforeShot = await state(page);
  const png = await page.screenshot({type: 'png'});
  const afterShot = await state(page);
  fs.writeFileSync(path.join(ARTIFACTS, name), png);
  const image = decode(png);
  assert.equal(image.width, Math.round(view.width * view.scale));
  assert.equal(image.height, Math.round(view.height * view.scale));
  return {probe: probeBoard(image, beforeShot, afterShot, view), board: afterShot.board};
}

function assertBoardColours({probe, board: cells}, want) {
  const report = `${probe.matched} of ${probe.probed} probes matched; board ${cells.join(' ')}; misses: ${probe.misses.join('; ')}`;
  assert.ok(probe.probed >= 8, `too few cells clear of soldiers to probe: ${report}`);
  assert.ok(probe.matched >= Math.ceil(probe.probed * 0.75), report);
  for (const c of want) assert.ok(probe.colours.has(c), `no probe found the colour of ${c}: ${report}`);
}

describe('the page', () => {
  test('loads with no console error: the logo, then a match', async () => {
    const view = {width: 270, height: 480};
    const {context, page, errors} = await newPage({viewport: view, ...MOBILE});
    try {
      // real time here (no fixed-step): the logo lasts its seconds however slowly frames come
      await openGame(page, server.url, {seed: SEED});
      const first = await state(page);
      assert.equal(first.scene, 'Logo', `the first scene: ${first.scene}`);
      assert.equal(first.mode, null);
      await waitState(page, (s) => s.scene === 'Flankfall', {timeout: 60000});
      const finger = await Finger.on(page);
      const playing = await startMatch(page, finger, view);
      await waitState(page, (s, t) => s.timeLeft < t - 0.5, {arg: playing.timeLeft, timeout: 30000});
      assert.equal(await page.evaluate(() => document.querySelector('canvas') !== null), true);
      noErrors(errors);
      // the page's own files were all there (a missing one is a console error too, but say which)
      const missing = server.requests.filter((p) => !fs.existsSync(path.join(SITE, p === '/' ? 'index.html' : p)));
      assert.deepEqual(missing, []);
    } finally {
      await context.close();
    }
  });
});

describe('a match at 540×960 on a touch screen', () => {
  const view = {width: 540, height: 960, scale: 1};
  let session;
  let finger;

  before(async () => {
    session = await newPage({viewport: {width: view.width, height: view.height}, deviceScaleFactor: 1, ...MOBILE});
    await session.page.addInitScript(installTap);
    await openGame(session.page, server.url, {seed: SEED, 'skip-logo': true, 'fixed-step': true});
    finger = await Finger.on(session.page);
  });

  after(async () => {
    if (session) await session.context.close();
  });

  test('sound waits for the first touch, then the audio context runs and a sound plays', async () => {
    const {page} = session;
    const audioState = () => page.evaluate(() => window.flankfall.audioContext() && window.flankfall.audioContext().state);
    assert.notEqual(await audioState(), 'running', 'audio ran before any gesture');
    await startMatch(page, finger, view);
    assert.equal(await audioState(), 'running');
    // the match start's jingle and the first throws: something reaches the output within a few seconds
    await page.waitForFunction(
      () => window.__flankfallAudio.report().some((t) => t.state === 'running' && t.peak > 0.01),
      null,
      {timeout: 30000, polling: 100},
    );
    noErrors(session.errors);
  });

  test('a touch drag throws a Blue soldier that claims the aimed cell', async () => {
    const {page} = session;
    // the marker shows while a rider sits on Blue's spoon
    await waitState(page, (s) => s.mode === 'Game' && s.markers.Blue.active && s.units.some((u) => u.team === 'Blue' && u.status === 1), {timeout: 60000});
    // drag up and to the right until the marker is over a cell in the board's middle that Blue does not
    // hold; the drag moves the marker by how far the finger went
    let x = view.width * 0.5;
    let y = view.height * 0.8;
    await finger.down(x, y);
    await waitFrames(page, 1);
    let aimed = null;
    for (let step = 0; step < 80 && !aimed; ++step) {
      const s = await state(page);
      const m = s.markers.Blue;
      const cell = board.cellAt(m.x, m.z);
      if (cell && cell.y >= 3 && cell.x >= 3 && s.board[cell.y][cell.x] !== 'B') {
        // settle the finger on the cell's middle: the throw goes where the marker is at the lift
        aimed = cell;
        break;
      }
      if (!cell || cell.y < 3) y -= 6;
      if (!cell || cell.x < 3) x += 3;
      await finger.move(x, y);
      await waitFrames(page, 1);
    }
    assert.ok(aimed, 'the drag never brought the marker over the board\'s far right');
    const atLift = await state(page);
    await finger.up();
    const want = board.cellAt(atLift.markers.Blue.x, atLift.markers.Blue.z);
    // the soldier flies, lands, and guards the cell it claimed
    const landed = await waitState(
      page,
      (s, c) => {
        const cx = 2 * c.x - 4;
        const cz = 2 * c.y - 6;
        return s.board[c.y][c.x] === 'B' && s.units.some((u) => u.team === 'Blue' && u.status === 4 && Math.abs(u.x - cx) < 1 && Math.abs(u.z - cz) < 1);
      },
      {arg: want, timeout: 90000},
    );
    assert.equal(landed.board[want.y][want.x], 'B');
    noErrors(session.errors);
  });

  test('a screenshot shows the board\'s three colours where the board is', async () => {
    const {page} = session;
    // Red has claimed cells of its own by now; wait for one at most a few seconds of game time
    await waitState(page, (s) => s.board.join('').includes('R') && s.board.join('').includes('B'), {timeout: 90000});
    const shot = await screenshotProbe(page, 'match-540x960.png', view);
    assertBoardColours(shot, ['B', 'R', 'N']);
    noErrors(session.errors);
  });
});

describe('a phone at 390×844 with a device pixel ratio of 3', () => {
  test('the canvas is drawn at the high-density scale and the screenshot shows the board\'s colours', async () => {
    const view = {width: 390, height: 844, scale: 3};
    const {context, page, errors} = await newPage({viewport: {width: view.width, height: view.height}, deviceScaleFactor: 3, ...MOBILE});
    try {
      await openGame(page, server.url, {seed: SEED, 'skip-logo': true, 'fixed-step': true, autoplay: true});
      // the canvas's backing store follows the screen's pixels, up to the page's render-scale cap
      const canvas = await page.evaluate(() => {
        const c = document.querySelector('canvas');
        const r = c.getBoundingClientRect();
        return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
      });
      assert.equal(canvas.cssWidth, view.width);
      assert.equal(canvas.cssHeight, view.height);
      assert.ok(canvas.width >= view.width * 2 && canvas.height >= view.height * 2, `canvas ${canvas.width}x${canvas.height}`);
      // autoplay on both sides: both colours are on the board within a couple of seconds of game time
      await waitState(page, (s) => s.mode === 'Game' && s.board.join('').includes('R') && s.board.join('').includes('B'), {timeout: 120000});
      const shot = await screenshotProbe(page, 'match-390x844@3x.png', view);
      assertBoardColours(shot, ['B', 'R', 'N']);
      noErrors(errors);
    } finally {
      await context.close();
    }
  });
});

describe('saves in IndexedDB', () => {
  test('a finished match is recorded: after a reload the stored record shows it and the game counts on from it', async () => {
    const {context, page, errors} = await newPage({viewport: {width: 270, height: 480}});
    const dump = '/tmp/flankfall-results.jsonl';
    // nothing drawn: whole autoplayed matches at the browser's full speed
    const switches = {video: 'none', 'skip-logo': true, autoplay: true, 'fixed-step': true, seed: SEED, dump};
    const results = () => page.evaluate((file) => (window.flankfall.file(file) || '').split('\n').filter(Boolean).map(JSON.parse).filter((s) => s.mode === 'Result'), dump);
    try {
      await openGame(page, server.url, switches);
      assert.equal(await storedRecord(page), null, 'a fresh browser already had a save');
      await page.waitForFunction((file) => (window.flankfall.file(file) || '').includes('"mode":"Result"'), dump, {timeout: 60000, polling: 50});
      const first = await results();
      // a player closing the tab after the result: the page goes away without the game quitting
      await page.reload({waitUntil: 'load'});
      await waitReady(page);
      const won = first.filter((r) => r.winner === 'Blue').length;
      const lost = first.filter((r) => r.winner === 'Red').length;
      assert.ok(won + lost > 0, `the first match ended in a draw (seed ${SEED}): pick a seed that does not`);
      const stored = await storedRecord(page);
      assert.ok(stored, 'no save in IndexedDB after the reload');
      assert.deepEqual({won: stored.won, lost: stored.lost}, {won, lost});
      // the reloaded game starts from that record: one more match adds to it
      await page.goto(server.url + query({...switches, matches: 1}), {waitUntil: 'load'});
      await page.waitForFunction(() => window.flankfall.exitStatus() !== null, null, {timeout: 60000, polling: 100});
      assert.equal(await page.evaluate(() => window.flankfall.exitStatus()), 0);
      await page.evaluate(() => window.flankfall.synced());
      const second = await results();
      assert.equal(second.length, 1);
      const again = await storedRecord(page);
      assert.deepEqual(
        {won: again.won, lost: again.lost},
        {won: won + (second[0].winner === 'Blue' ? 1 : 0), lost: lost + (second[0].winner === 'Red' ? 1 : 0)},
      );
      noErrors(errors);
    } finally {
      await context.close();
    }
  });
});

describe('the page hidden', () => {
  test('hiding the tab pauses the match; back in front it holds until a touch resumes it', async () => {
    const raw = await RawChromium.launch();
    try {
      const view = {width: 270, height: 480};
      const tab = await raw.open(server.url + query({seed: SEED, 'skip-logo': true, 'fixed-step': true}), {...view, touch: true});
      const stateOf = async () => JSON.parse(await tab.evaluate('window.flankfall.stateLine()'));
      await tab.evaluate('window.flankfall.ready');
      await tab.waitFor(`(() => { const s = JSON.parse(window.flankfall.stateLine()); return s.scene === 'Flankfall' && s.mode !== null; })()`);
      await tab.touch('touchStart', view.width / 2, view.height * 0.55);
      await new Promise((r) => setTimeout(r, 300));
      await tab.touch('touchEnd');
      await tab.waitFor(`(() => { const s = JSON.parse(window.flankfall.stateLine()); return s.mode === 'Game' && s.playing && s.timeLeft < 59.5; })()`, {timeout: 90000});

      // another tab in front: this one is hidden
      const other = await raw.open('about:blank', view);
      await other.bringToFront();
      await tab.waitFor('document.visibilityState === "hidden"', {timeout: 10000});
      const hidden = await stateOf();
      // back in front: frames run again, the match holds (its card waits for a touch)
      await tab.bringToFront();
      await tab.waitFor('document.visibilityState === "visible"', {timeout: 10000});
      await tab.waitFor(`window.flankfall.frame() >= ${hidden.frame + 20}`, {timeout: 60000});
      const shown = await stateOf();
      assert.equal(shown.timeLeft, hidden.timeLeft, 'the clock ran while the page was away or before a touch');
      assert.equal(shown.time, hidden.time, 'game time ran on');
      // a touch on the card resumes
      await tab.touch('touchStart', view.width / 2, view.height * 0.85);
      await new Promise((r) => setTimeout(r, 300));
      await tab.touch('touchEnd');
      await tab.waitFor(`JSON.parse(window.flankfall.stateLine()).timeLeft < ${hidden.timeLeft - 0.2}`, {timeout: 60000});
      assert.deepEqual(tab.errors, []);
    } finally {
      await raw.close();
    }
  });
});

describe('offline', () => {
  test('after a first load the service worker starts the game with the network gone', async () => {
    const {context, page, errors} = await newPage({viewport: {width: 270, height: 480}, ...MOBILE});
    try {
      const switches = {seed: SEED, 'skip-logo': true, 'fixed-step': true};
      await openGame(page, server.url, switches);
      // the worker is installed and active, holding what the page needs
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
      await page.waitForFunction(async () => {
        const names = await caches.keys();
        for (const name of names) {
          const cache = await caches.open(name);
          if ((await cache.match('flankfall.wasm')) && (await cache.match('flankfall.data'))) return true;
        }
        return false;
      }, null, {timeout: 30000, polling: 200});
      await context.setOffline(true);
      const asked = server.requests.length;
      await page.reload({waitUntil: 'load'});
      await waitReady(page);
      await waitState(page, (s) => s.scene === 'Flankfall' && s.mode !== null, {timeout: 60000});
      assert.equal(server.requests.length, asked, `the offline start reached the server: ${server.requests.slice(asked).join(', ')}`);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the page is not the worker\'s');
      noErrors(errors);
    } finally {
      await context.close();
    }
  });
});
