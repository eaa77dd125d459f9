// Flankfall's browser build in a real headless Chromium (WebGL 2 on SwiftShader, Web Audio, IndexedDB,
// a service worker), driven through touch like a phone and read through window.flankfall.stateLine() (the
// state-dump line of the current frame). Run by tests/web/run, which serves build-web/site.
//
// SwiftShader draws a few frames a second at phone sizes, so the cases reach their states with the
// game's own switches: skip-logo, autoplay, and video=none with fixed-step where nothing needs drawing (a
// whole match then plays in a few seconds). Drawn cases run at the browser's own pace (game time follows
// the clock), which at a few frames a second reaches a state in game seconds far sooner than a fixed
// 1/60 s step per frame would.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');

const {serve} = require('./lib/server.js');
const {launch, watchErrors, Game, Finger, query} = require('./lib/browser.js');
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
  const game = await Game.on(page);
  return {context, page, errors, game, finger: new Finger(game)};
}

function noErrors(errors) {
  assert.deepEqual(errors, [], 'the page reported errors');
}

// A match begins on the first touch once the prompt is up: a second after the board's four starting tiles
// are laid the game takes a touch (before it, the opponent's name only shows). Resolves once the clock runs.
async function startMatch(game, finger, {width, height}) {
  const laid = await game.waitState((s) => s.mode === 'Game' && s.board.join('').replace(/N/g, '').length >= 4, {timeout: 90000});
  await game.waitState((s, t) => s.time >= t + 1.1, {arg: laid.time, timeout: 60000});
  for (let attempt = 0; attempt < 3; ++attempt) {
    await finger.tap(width / 2, height * 0.55);
    try {
      return await game.waitState((s) => s.playing === true && s.timeLeft < 59.95, {timeout: 15000});
    } catch (error) {
      if (attempt === 2) throw error;
    }
  }
  return null;
}

// Board probes on a screenshot: each cell that kept its colour through `states` (read over the frames
// before and just after the shot, so no tile is mid-roll and the frame on screen agrees) and that no
// soldier, item or marker stands near must show that colour. Returns {probed, matched, colours, misses}.
function probeBoard(image, states, {width, height, scale}) {
  const near = (s, wx, wz) =>
    (s.units || []).some((u) => Math.hypot(u.x - wx, u.z - wz) < 1.4) ||
    (s.items || []).some((i) => Math.hypot(i.x - wx, i.z - wz) < 1.4) ||
    Object.values(s.markers || {}).some((m) => m.active && Math.hypot(m.x - wx, m.z - wz) < 1.6);
  const result = {probed: 0, matched: 0, colours: new Set(), misses: []};
  for (let y = 0; y < 7; ++y) {
    for (let x = 0; x < 5; ++x) {
      const cell = states[0].board[y][x];
      const [wx, , wz] = board.cellCentre(x, y);
      if (states.some((s) => s.board[y][x] !== cell || near(s, wx, wz))) continue;
      const [sx, sy] = board.project(board.cellCentre(x, y), width, height);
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

// A screenshot of the page kept as an artefact, probed over the board.
async function screenshotProbe({page, game}, name, view) {
  const early = await game.state();
  // a turned tile's roll is over well within half a second
  await game.waitState((s, t) => s.time >= t + 0.5, {arg: early.time, timeout: 60000});
  await game.waitFrames(2);
  const before = await game.state();
  const png = await page.screenshot({type: 'png'});
  const after = await game.state();
  fs.writeFileSync(path.join(ARTIFACTS, name), png);
  const image = decode(png);
  assert.equal(image.width, Math.round(view.width * view.scale));
  assert.equal(image.height, Math.round(view.height * view.scale));
  return {probe: probeBoard(image, [early, before, after], view), board: after.board};
}

function assertBoardColours({probe, board: cells}, want) {
  const report = `${probe.matched} of ${probe.probed} probes matched; board ${cells.join(' ')}; misses: ${probe.misses.join('; ')}`;
  assert.ok(probe.probed >= 8, `too few cells clear of soldiers to probe: ${report}`);
  assert.ok(probe.matched >= Math.ceil(probe.probed * 0.8), report);
  for (const c of want) assert.ok(probe.colours.has(c), `no probe found the colour of ${c}: ${report}`);
}

const hasBoth = (s) => s.mode === 'Game' && s.board.join('').includes('B') && s.board.join('').includes('R');

describe('the page', () => {
  test('loads with no console error: the logo, then a match', async () => {
    const view = {width: 270, height: 480};
    const session = await newPage({viewport: view, ...MOBILE});
    const {game, finger, errors} = session;
    try {
      // real time here (no fixed-step): the logo lasts its seconds however slowly frames come
      await game.open(server.url, {seed: SEED});
      const first = await game.state();
      assert.equal(first.scene, 'Logo', `the first scene: ${first.scene}`);
      assert.equal(first.mode, null);
      await game.waitState((s) => s.scene === 'Flankfall', {timeout: 60000});
      const playing = await startMatch(game, finger, view);
      await game.waitState((s, t) => s.timeLeft < t - 0.5, {arg: playing.timeLeft, timeout: 30000});
      noErrors(errors);
      // every file the page asked for is in the site (a missing one is a console error too: this says which)
      const missing = server.requests.filter((p) => !fs.existsSync(path.join(SITE, p === '/' ? 'index.html' : p)));
      assert.deepEqual(missing, []);
    } finally {
      await session.context.close();
    }
  });
});

describe('a match on a touch screen', () => {
  const view = {width: 270, height: 480};
  let session;

  before(async () => {
    session = await newPage({viewport: view, ...MOBILE});
    await session.page.addInitScript(installTap);
    await session.game.open(server.url, {seed: SEED, 'skip-logo': true});
  });

  after(async () => {
    if (session) await session.context.close();
  });

  test('sound waits for the first touch, then the audio context runs and a sound plays', async () => {
    const {game, finger} = session;
    const audioState = () => game.evaluate('window.flankfall.audioContext() && window.flankfall.audioContext().state');
    assert.equal(await audioState(), 'suspended', 'the audio did not wait for a gesture');
    await startMatch(game, finger, view);
    // (the output starts a moment after the touch asked for it)
    await game.until('window.flankfall.audioContext().state === "running"', 15000);
    // the match start's jingle: something reaches the output within a few seconds
    await game.until('window.__flankfallAudio.report().some((t) => t.state === "running" && t.peak > 0.01)', 30000);
    noErrors(session.errors);
  });

  test('a touch drag throws a Blue soldier that claims the aimed cell', async () => {
    const {game, finger} = session;
    // (the sound case has started the match; alone, this case starts it)
    if (!(await game.state()).playing) await startMatch(game, finger, view);
    // the marker shows while a rider sits on Blue's spoon
    await game.waitState((s) => s.playing && s.markers.Blue.active && s.units.some((u) => u.team === 'Blue' && u.status === 1), {timeout: 60000});
    // a neutral cell in the board's far half that no soldier stands near, then a drag that brings the
    // marker over its middle: the drag moves the marker by how far the finger has gone (x by 40 and z by
    // 60 board units per screen height, screen-up as +z)
    const start = await game.state();
    let aimed = null;
    for (let y = 3; y < 6 && !aimed; ++y) {
      for (let x = 3; x < 5 && !aimed; ++x) {
        const [wx, , wz] = board.cellCentre(x, y);
        if (start.board[y][x] === 'N' && !start.units.some((u) => Math.hypot(u.x - wx, u.z - wz) < 2)) aimed = {x, y};
      }
    }
    assert.ok(aimed, `no free neutral cell to aim at: ${start.board.join(' ')}`);
    const [tx, , tz] = board.cellCentre(aimed.x, aimed.y);
    let fx = view.width * 0.5;
    let fy = view.height * 0.8;
    const reach = view.height / 60;  // the most the finger goes in a frame
    await finger.down(fx, fy);
    await game.waitFrames(1);
    let s = null;
    for (let step = 0; step < 120; ++step) {
      s = await game.state();
      const m = s.markers.Blue;
      if (Math.abs(m.x - tx) < 0.3 && Math.abs(m.z - tz) < 0.3) break;
      fx += Math.max(-reach, Math.min(reach, ((tx - m.x) * view.height) / 40));
      fy -= Math.max(-reach, Math.min(reach, ((tz - m.z) * view.height) / 60));
      await finger.move(fx, fy);
      await game.waitFrames(1);
    }
    const m = s.markers.Blue;
    assert.ok(Math.abs(m.x - tx) < 0.3 && Math.abs(m.z - tz) < 0.3, `the drag never brought the marker over cell (${aimed.x}, ${aimed.y}): ${JSON.stringify(m)}`);
    await finger.up();
    // the soldier flies and lands on the cell, which turns Blue (the one who landed may then fight)
    const landed = await game.waitState(
      (st, c) => {
        const cx = 2 * c.x - 4;
        const cz = 2 * c.y - 6;
        return st.board[c.y][c.x] === 'B' && st.units.some((u) => u.team === 'Blue' && u.status !== 2 && Math.abs(u.x - cx) < 1.2 && Math.abs(u.z - cz) < 1.2);
      },
      {arg: aimed, timeout: 60000},
    );
    assert.equal(landed.board[aimed.y][aimed.x], 'B');
    noErrors(session.errors);
  });
});

describe('screenshots', () => {
  test('at 540×960 the board shows its three colours where the board is', async () => {
    const view = {width: 540, height: 960, scale: 1};
    const session = await newPage({viewport: {width: view.width, height: view.height}, deviceScaleFactor: 1, ...MOBILE});
    try {
      // the four starting tiles (two Blue, two Red) are laid half a second into the match scene
      await session.game.open(server.url, {seed: SEED, 'skip-logo': true});
      await session.game.waitState(hasBoth, {timeout: 60000});
      assertBoardColours(await screenshotProbe(session, 'match-540x960.png', view), ['B', 'R', 'N']);
      noErrors(session.errors);
    } finally {
      await session.context.close();
    }
  });

  test('at 390×844 with a device pixel ratio of 3 the canvas is drawn at the high-density scale and shows the board\'s colours', async () => {
    const view = {width: 390, height: 844, scale: 3};
    const session = await newPage({viewport: {width: view.width, height: view.height}, deviceScaleFactor: 3, ...MOBILE});
    const {game, errors} = session;
    try {
      await game.open(server.url, {seed: SEED, 'skip-logo': true});
      // the canvas's backing store follows the screen's pixels, up to the page's cap on the render scale (2)
      const canvas = await game.evaluate(`(() => {
        const c = document.querySelector('canvas');
        const r = c.getBoundingClientRect();
        return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
      })()`);
      assert.deepEqual(canvas, {width: view.width * 2, height: view.height * 2, cssWidth: view.width, cssHeight: view.height});
      await game.waitState(hasBoth, {timeout: 60000});
      assertBoardColours(await screenshotProbe(session, 'match-390x844@3x.png', view), ['B', 'R', 'N']);
      noErrors(errors);
    } finally {
      await session.context.close();
    }
  });
});

describe('saves in IndexedDB', () => {
  const tally = (list) => ({won: list.filter((r) => r.winner === 'Blue').length, lost: list.filter((r) => r.winner === 'Red').length});

  test('a finished match is recorded: after a reload on the result the stored record shows it', async () => {
    // a small screen draws quickly; autoplay plays Blue at the browser's pace (a match is a minute at most)
    const session = await newPage({viewport: {width: 90, height: 160}});
    const {page, game, errors} = session;
    try {
      await game.open(server.url, {seed: SEED, 'skip-logo': true, autoplay: true});
      const fresh = await storedRecord(page);
      assert.ok(fresh === null || (fresh.won === 0 && fresh.lost === 0), `a fresh browser had a record: ${JSON.stringify(fresh)}`);
      const result = await game.waitState((s) => s.mode === 'Result', {timeout: 150000});
      // a player reloading the page on the result: the page goes away without the game quitting
      await page.reload({waitUntil: 'load'});
      await game.ready();
      const stored = await storedRecord(page);
      assert.ok(stored, 'no save in IndexedDB after the reload');
      assert.deepEqual({won: stored.won, lost: stored.lost}, tally([result]), `the ${result.winner} win by ${result.endReason} is not in the stored record`);
      noErrors(errors);
    } finally {
      await session.context.close();
    }
  });

  test('each load reads the stored record back and the next result counts on from it', async () => {
    const session = await newPage({viewport: {width: 90, height: 160}});
    const {page, game, errors} = session;
    const dump = '/tmp/flankfall-results.jsonl';
    try {
      const expected = {won: 0, lost: 0};
      for (let load = 0; load < 2; ++load) {
        // one autoplayed match with nothing drawn, at full speed, then an ordinary quit (which saves)
        await game.open(server.url, {video: 'none', 'skip-logo': true, autoplay: true, 'fixed-step': true, seed: SEED + load, matches: 1, dump});
        await game.until('window.flankfall.exitStatus() !== null', 60000);
        assert.equal(await game.evaluate('window.flankfall.exitStatus()'), 0);
        await game.evaluate('window.flankfall.synced().then(() => true)');
        // a line at each result, and one at the exit (here in the result's frame: the same state again)
        const lines = (await game.evaluate(`window.flankfall.file(${JSON.stringify(dump)}) || ''`)).split('\n').filter(Boolean).map((l) => JSON.parse(l));
        const results = tally(lines.filter((l, i) => l.mode === 'Result' && !(i > 0 && lines[i - 1].frame === l.frame)));
        assert.ok(results.won + results.lost <= 1);
        expected.won += results.won;
        expected.lost += results.lost;
        const stored = await storedRecord(page);
        assert.ok(stored, `no save in IndexedDB after load ${load + 1}`);
        assert.deepEqual({won: stored.won, lost: stored.lost}, expected, `after load ${load + 1}`);
      }
      assert.ok(expected.won + expected.lost > 0, 'both matches were draws: nothing was counted');
      noErrors(errors);
    } finally {
      await session.context.close();
    }
  });
});

describe('the page hidden', () => {
  test('hiding the tab pauses the match; back in front it holds until a touch resumes it', async () => {
    const raw = await RawChromium.launch();
    try {
      const view = {width: 270, height: 480};
      const tab = await raw.open(server.url + query({seed: SEED, 'skip-logo': true}), {...view, touch: true});
      const stateOf = async () => JSON.parse(await tab.evaluate('window.flankfall.stateLine()'));
      const tapAt = async (x, y) => {
        await tab.touch('touchStart', x, y);
        await new Promise((r) => setTimeout(r, 400));
        await tab.touch('touchEnd');
      };
      await tab.evaluate('window.flankfall.ready.then(() => true)');
      // the touch prompt: half a second after the starting tiles
      const laid = await tab.waitFor(`(() => { const s = JSON.parse(window.flankfall.stateLine() || 'null');
        return s && s.mode === 'Game' && s.board.join('').replace(/N/g, '').length >= 4 && s.time; })()`);
      await tab.waitFor(`JSON.parse(window.flankfall.stateLine()).time >= ${laid + 1.1}`);
      await tapAt(view.width / 2, view.height * 0.55);
      await tab.waitFor(`(() => { const s = JSON.parse(window.flankfall.stateLine()); return s.playing && s.timeLeft < 59.5; })()`, {timeout: 90000});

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
      // a touch on the card beside its toggles resumes
      await tapAt(view.width * 0.08, view.height * 0.85);
      await tab.waitFor(`JSON.parse(window.flankfall.stateLine()).timeLeft < ${hidden.timeLeft - 0.2}`, {timeout: 60000});
      assert.deepEqual(tab.errors, []);
    } finally {
      await raw.close();
    }
  });
});

describe('offline', () => {
  test('after a first load the service worker starts the game with the network gone', async () => {
    // a server of its own, so every request it sees is this page's
    const own = await serve(SITE);
    const session = await newPage({viewport: {width: 270, height: 480}, ...MOBILE});
    const {context, page, game, errors} = session;
    try {
      await game.open(own.url, {seed: SEED, 'skip-logo': true});
      // the worker is installed and active, holding what the page needs
      await game.evaluate('navigator.serviceWorker.ready.then(() => true)', 30000);
      await game.until('window.__cached === true || (caches.keys().then(async (names) => { for (const n of names) { const c = await caches.open(n); if ((await c.match("flankfall.wasm")) && (await c.match("flankfall.data"))) window.__cached = true; } }), false)', 30000);
      await context.setOffline(true);
      const asked = own.requests.length;
      await page.reload({waitUntil: 'load'});
      await game.ready();
      await game.waitState((s) => s.scene === 'Flankfall' && s.mode !== null, {timeout: 60000});
      assert.equal(own.requests.length, asked, `the offline start reached the server: ${own.requests.slice(asked).join(', ')}`);
      assert.equal(await game.evaluate('navigator.serviceWorker.controller !== null'), true, 'the page is not the worker\'s');
      noErrors(errors);
    } finally {
      await context.close();
      await own.close();
    }
  });
});

describe('the home screen', () => {
  test('Chromium finds the page installable: a manifest without errors, its icons and a service worker', async () => {
    // (a regular profile: playwright's contexts are private windows, where nothing installs)
    const raw = await RawChromium.launch();
    try {
      const tab = await raw.open(server.url + query({seed: SEED, 'skip-logo': true}), {width: 270, height: 480, touch: true});
      await tab.evaluate('window.flankfall.ready.then(() => true)');
      await tab.evaluate('navigator.serviceWorker.ready.then(() => true)');
      const manifest = await tab.send('Page.getAppManifest');
      assert.match(manifest.url, /\/manifest\.webmanifest$/);
      assert.deepEqual(manifest.errors, []);
      const {installabilityErrors} = await tab.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      assert.deepEqual(tab.errors, []);
    } finally {
      await raw.close();
    }
  });
});
