// The browser build's figures beside the native game's (platform/web/bench/run sets the environment).
// Figures, not tests: each is printed, none is asserted.
'use strict';
const {spawn, spawnSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {chromium} = require(process.env.FLANKFALL_PLAYWRIGHT);

const NATIVE = process.env.FLANKFALL_NATIVE;
const SITE = process.env.FLANKFALL_WEB_SITE;

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const ROUNDS = +option('--rounds', '2');
const SEEDS = option('--seeds', '3,7').split(',').map(Number);
const CORE = option('--core', String(Math.max(0, os.cpus().length - 2)));
// matches per run: the page compiles its wasm's hot code in the background as it goes, on the same core, so a
// short run is mostly the first, slower code (one match: a fifth of native; ten: three fifths)
const MATCHES = option('--matches', '10');

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (x, d = 2) => x.toFixed(d);

function serve(root) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream'};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, '') || 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      const index = path.join(file, 'index.html');
      if (file.startsWith(root) && fs.existsSync(index)) {
        res.writeHead(200, {'Content-Type': 'text/html'});
        return res.end(fs.readFileSync(index));
      }
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'});
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function query(switches) {
  return '?' + Object.entries(switches).map(([k, v]) => (v === true ? k : `${k}=${encodeURIComponent(v)}`)).join('&');
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'flankfall-web-bench-'));
}

// one native run pinned to the core: seconds of wall time and the dump's last frame
function nativeRun(args) {
  const dump = path.join(tempDir(), 'dump.jsonl');
  const t0 = process.hrtime.bigint();
  const r = spawnSync('taskset', ['-c', CORE, NATIVE, '--video', 'none', '--audio', 'none', '--data-dir', tempDir(),
    '--dump', dump, ...args], {encoding: 'utf8'});
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  if (r.status !== 0) throw new Error(`native run failed (${r.status}): ${r.stderr}`);
  const lines = fs.readFileSync(dump, 'utf8').trim().split('\n');
  return {seconds, frames: JSON.parse(lines[lines.length - 1]).frame, lines, stderr: r.stderr};
}

async function pageRun(browser, url, switches, {view = {width: 540, height: 960}, init} = {}) {
  const context = await browser.newContext({viewport: view});
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init);
  await page.goto(url + query(switches));
  return {context, page, errors};
}

async function waitExit(page, timeout = 300000) {
  await page.waitForFunction(() => window.flankfall.exitStatus() !== null, null, {timeout, polling: 50});
  return page.evaluate(() => window.flankfall.exitStatus());
}

// A page run in a browser with no debugger attached (DevTools' protocol, as playwright drives it, halves
// the speed of the page's wasm): Chromium headless on the core, the page's closing console line from its log.
function bareBrowserRun(pageUrl) {
  return new Promise((resolve, reject) => {
    const profile = tempDir();
    const child = spawn('taskset', ['-c', CORE, process.env.FLANKFALL_CHROMIUM || '/usr/bin/chromium', '--headless', '--no-sandbox',
      '--enable-logging=stderr', '--v=0', `--user-data-dir=${profile}`, '--disable-background-timer-throttling', pageUrl],
      {stdio: ['ignore', 'ignore', 'pipe']});
    let log = '';
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('the page never ended: ' + log.slice(-500))); }, 300000);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const m = log.match(/the run ended with status (\d+) after (\d+) frames, ([\d.]+) ms from the first frame/);
      if (!m) return;
      clearTimeout(timer);
      child.kill('SIGKILL');
      if (m[1] !== '0') reject(new Error(`the page run ended with status ${m[1]}`));
      else resolve({frames: +m[2], ms: +m[3]});
    });
  });
}

async function simulationSpeed(browser, url) {
  console.log(`\nSimulation: ${MATCHES} whole autoplayed headless matches per seed at a fixed step, Release builds, both on core ${CORE},`);
  console.log('taking turns; real-time factor = game seconds / wall seconds from the first frame to the result; the page in');
  console.log('headless Chromium with no debugger attached');
  const common = ['--skip-logo', '--autoplay', '--fixed-step'];
  // the native start-up (process, engine, scene) comes off its wall time; the page times itself from its first frame
  const startup = median([1, 2, 3].map(() => nativeRun([...common, '--seed', '1', '--frames', '1']).seconds));
  const nativeX = [];
  const webX = [];
  for (let round = 0; round < ROUNDS; ++round) {
    for (const seed of SEEDS) {
      const n = nativeRun([...common, '--seed', String(seed), '--matches', MATCHES]);
      const nx = n.frames / 60 / Math.max(1e-6, n.seconds - startup);
      const {frames, ms} = await bareBrowserRun(url + query({video: 'none', audio: 'none', 'skip-logo': true, autoplay: true,
        'fixed-step': true, seed, matches: MATCHES, 'data-dir': '/tmp/bench'}));
      const wx = frames / 60 / (ms / 1000);
      nativeX.push(nx);
      webX.push(wx);
      console.log(`  round ${round + 1} seed ${seed}: native ${fmt(nx, 1)}x (${n.frames} frames), browser ${fmt(wx, 1)}x (${frames} frames)` +
        (frames === n.frames ? '' : '  [the matches differ in length]'));
    }
  }
  const ratio = median(webX) / median(nativeX);
  console.log(`  median real-time factor: native ${fmt(median(nativeX), 1)}x, browser ${fmt(median(webX), 1)}x: browser at ${fmt(100 * ratio, 0)} % of native`);
}

// every shader compile and link call and the program queries that wait for them, timed in the page
const SHADER_TIMER = `(() => {
  window.__shaderMs = 0;
  for (const C of [WebGL2RenderingContext, WebGLRenderingContext]) {
    for (const name of ['compileShader', 'linkProgram', 'getShaderParameter', 'getProgramParameter', 'getShaderInfoLog', 'getProgramInfoLog']) {
      const f = C.prototype[name];
      C.prototype[name] = function () {
        const t = performance.now();
        try { return f.apply(this, arguments); } finally { window.__shaderMs += performance.now() - t; }
      };
    }
  }
})()`;

async function firstFrame(browser, url) {
  console.log('\nFirst match frame after navigation (skip-logo, 540x960, SwiftShader WebGL 2), three fresh contexts:');
  const rows = [];
  for (let i = 0; i < 3; ++i) {
    const {context, page, errors} = await pageRun(browser, url, {'skip-logo': true, seed: 3, 'data-dir': '/tmp/first'}, {init: SHADER_TIMER});
    await page.evaluate(() => window.flankfall.ready);
    const r = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return {first: window.flankfall.timing().firstFrame, shaders: window.__shaderMs, loaded: nav ? nav.loadEventEnd : null};
    });
    rows.push(r);
    console.log(`  ${fmt(r.first, 0)} ms to the first frame, of which ${fmt(r.shaders, 0)} ms in shader compile and link calls` +
      (errors.length ? `  [console errors: ${errors.join(' | ')}]` : ''));
    await context.close();
  }
  console.log(`  median ${fmt(median(rows.map((r) => r.first)), 0)} ms, shaders ${fmt(median(rows.map((r) => r.shaders)), 0)} ms`);
}

function downloadSize() {
  console.log('\nDownload for an English player (gzip -9):');
  let total = 0;
  for (const f of ['index.html', 'flankfall.js', 'flankfall.wasm', 'flankfall.data', 'pwa.js', 'manifest.webmanifest']) {
    const file = path.join(SITE, f);
    if (!fs.existsSync(file)) continue;
    const bytes = fs.readFileSync(file);
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    total += gz;
    console.log(`  ${f.padEnd(22)} ${String(bytes.length).padStart(9)} bytes  ${String(gz).padStart(8)} gzipped`);
  }
  console.log(`  ${'in all'.padEnd(22)} ${''.padStart(9)}        ${String(total).padStart(8)} gzipped (${fmt(total / 1048576)} MiB)`);
}

// a state line with its hash made from every bit of it: partsAt on these finds the first difference of any size
function bare(line) {
  const s = JSON.parse(line);
  delete s.stateHash;
  s.stateHash = JSON.stringify(s);
  return JSON.stringify(s);
}

// the frame at which two dumps (one line per frame) first differ in their state hash
function partsAt(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) {
    const x = JSON.parse(a[i]);
    const y = JSON.parse(b[i]);
    if (x.stateHash !== y.stateHash || x.frame !== y.frame) return x.frame;
  }
  return a.length === b.length ? null : n;
}

async function replays(browser, url) {
  console.log('\nA recording made in the page (drawn, at the browser\'s own frame times, autoplayed; seed 5, one match):');
  const rec = await pageRun(browser, url, {'skip-logo': true, autoplay: true, seed: 5, matches: 1, 'data-dir': '/tmp/rec',
    dump: '/tmp/a.jsonl', 'dump-every': 1});
  if ((await waitExit(rec.page, 600000)) !== 0) throw new Error('the recording run failed');
  const recording = await rec.page.evaluate(() => window.flankfall.file('/tmp/flankfall-recording.json'));
  const original = (await rec.page.evaluate(() => window.flankfall.file('/tmp/a.jsonl'))).trim().split('\n');
  console.log(`  recorded ${original.length} frames`);
  // replayed in the page, headless, on a fresh data folder
  await rec.page.evaluate((text) => window.flankfall.replay(text, 'skip-logo&data-dir=/tmp/replay&video=none&audio=none&matches=1&dump=/tmp/b.jsonl&dump-every=1'), recording);
  await rec.page.waitForURL(/input=stored/);
  if ((await waitExit(rec.page, 600000)) !== 0) throw new Error('the page replay failed');
  const again = (await rec.page.evaluate(() => window.flankfall.file('/tmp/b.jsonl'))).trim().split('\n');
  const webParts = partsAt(original, again);
  console.log(webParts === null ? `  replayed in the page: the same ${again.length} state lines, frame for frame` :
    `  replayed in the page: parts at frame ${webParts}`);
  await rec.context.close();
  // replayed natively
  const file = path.join(tempDir(), 'recording.json');
  fs.writeFileSync(file, recording);
  const n = nativeRun(['--skip-logo', '--input', file, '--matches', '1', '--dump-every', '1']);
  const nativeParts = partsAt(original, n.lines);
  const exactParts = partsAt(original.map(bare), n.lines.map(bare));
  if (exactParts !== null) console.log(`  (the first bit of difference anywhere in the state lines: frame ${exactParts})`);
  const warning = (n.stderr.match(/the replay parted[^\n]*/) || [''])[0];
  console.log(nativeParts === null ? `  replayed natively: the same ${n.lines.length} state lines` :
    `  replayed natively: the state lines part at frame ${nativeParts} of ${original.length}` + (warning ? ` ("${warning}")` : ''));
  if (nativeParts !== null) {
    const a = JSON.parse(original[nativeParts - 1]);
    const b = JSON.parse(n.lines[nativeParts - 1]);
    const differing = Object.keys(a).filter((k) => k !== 'stateHash' && JSON.stringify(a[k]) !== JSON.stringify(b[k]));
    console.log(`  first differing members: ${differing.join(', ')}`);
    for (const k of differing.slice(0, 3)) {
      // in a list, the first element that differs
      const i = Array.isArray(a[k]) && Array.isArray(b[k]) ? a[k].findIndex((v, j) => JSON.stringify(v) !== JSON.stringify(b[k][j])) : -1;
      const [x, y] = i >= 0 ? [a[k][i], b[k][i]] : [a[k], b[k]];
      console.log(`    ${k}${i >= 0 ? `[${i}]` : ''}: page ${JSON.stringify(x).slice(0, 300)}\n    ${k}${i >= 0 ? `[${i}]` : ''}: native ${JSON.stringify(y).slice(0, 300)}`);
    }
  }
}

// bench/soldiers' simulation case natively and as wasm in node (V8, the browser's engine, without the page),
// taking turns on the core: its wall-time line (wasm has no per-thread CPU clock)
function peakFrame() {
  console.log(`\nPeak-load frame: bench/soldiers, a match brought to 95 living soldiers, simulation only, 300 frames, core ${CORE}:`);
  const wall = (out) => {
    const m = out.match(/wall ms: median ([\d.]+) p99 ([\d.]+)/);
    return m ? {median: +m[1], p99: +m[2]} : null;
  };
  const native = [];
  const web = [];
  for (let round = 0; round < 3; ++round) {
    const n = spawnSync('taskset', ['-c', CORE, process.env.FLANKFALL_NATIVE_SOLDIERS, 'sim'], {encoding: 'utf8'});
    const w = spawnSync('taskset', ['-c', CORE, process.execPath, process.env.FLANKFALL_WEB_SOLDIERS, 'sim'], {encoding: 'utf8'});
    const a = wall(n.stdout);
    const b = wall(w.stdout);
    if (!a || !b) throw new Error('the peak-frame benchmark printed no figures: ' + (n.stderr + w.stderr).slice(-400));
    native.push(a);
    web.push(b);
    console.log(`  round ${round + 1}: native median ${fmt(a.median, 3)} ms p99 ${fmt(a.p99, 3)} ms; wasm (V8) median ${fmt(b.median, 3)} ms p99 ${fmt(b.p99, 3)} ms`);
  }
  const nm = median(native.map((r) => r.median)), np = median(native.map((r) => r.p99));
  const wm = median(web.map((r) => r.median)), wp = median(web.map((r) => r.p99));
  console.log(`  medians of the rounds: median ${fmt(wm / nm)}x native, p99 ${fmt(wp / np)}x native`);
}

(async () => {
  const server = await serve(SITE);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // the browser and all its processes on the native game's core: started through taskset
  const wrapper = path.join(tempDir(), 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${CORE} ${process.env.FLANKFALL_CHROMIUM || '/usr/bin/chromium'} "$@"\n`, {mode: 0o755});
  const browser = await chromium.launch({
    executablePath: wrapper,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', ...(process.env.FLANKFALL_JS_FLAGS ? [`--js-flags=${process.env.FLANKFALL_JS_FLAGS}`] : [])],
  });
  try {
    const only = option('--only', 'size,first,peak,sim,replay').split(',');
    if (only.includes('size')) downloadSize();
    if (only.includes('first')) await firstFrame(browser, url);
    if (only.includes('peak')) peakFrame();
    if (only.includes('sim')) await simulationSpeed(browser, url);
    if (only.includes('replay')) await replays(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error('web bench:', e.message);
  process.exit(1);
});
