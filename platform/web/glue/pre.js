// The page's side of the game, run before the engine starts (emcc --pre-js):
// - the query string is the command line: ?seed=5&autoplay&skip-logo is --seed 5 --autoplay --skip-logo;
//   the page's own keys are `input` (a recording to replay: a URL on this site, or `stored`, the one
//   flankfall.replay() left) and `pixel-ratio` (the cap on the render scale, default 2);
// - the data folder is IndexedDB's copy, read back before the first frame and written after every save;
// - sound starts on the first touch, click or key; the page going hidden pauses the game at once;
// - window.flankfall is the handle tests and the page use (see the README's web section).
(function () {
  'use strict';
  var DATA_ROOT = '/persistent';            // XDG_DATA_HOME: the game's folder is /persistent/flankfall
  var DATA_FOLDER = DATA_ROOT + '/flankfall';
  var STORED_REPLAY = 'flankfall.replay';   // sessionStorage key of flankfall.replay()'s recording
  var INPUT_FILE = '/tmp/flankfall-input.json';

  var params = new URLSearchParams(location.search);
  var args = [];
  var input = null;
  var pixelRatioCap = 2;
  params.forEach(function (value, key) {
    if (key === 'input') { input = value; return; }
    if (key === 'pixel-ratio') {
      var cap = parseFloat(value);
      if (cap > 0 && isFinite(cap)) pixelRatioCap = cap;
      else console.error('flankfall: pixel-ratio: not a positive number: \'' + value + '\'');
      return;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });

  var page = {
    attached: null,
    exitStatus: null,
    syncing: false,
    syncAgain: false,
    syncWaiters: [],
  };
  var readyResolve, readyReject;
  var ready = new Promise(function (resolve, reject) { readyResolve = resolve; readyReject = reject; });
  // a page that never starts must not leave an unhandled rejection behind for those who do not wait
  ready.catch(function () {});

  page.pixelRatio = function () {
    return Math.min(window.devicePixelRatio || 1, pixelRatioCap);
  };
  var timing = { firstFrame: null, exit: null };
  page.firstFrame = function () {
    timing.firstFrame = performance.now();
    document.documentElement.classList.add('flankfall-running');
    readyResolve();
  };
  page.exit = function (status) {
    timing.exit = performance.now();
    page.exitStatus = status;
    // one line for whoever watches the console (the benchmark reads it from a browser with no debugger attached)
    if (timing.firstFrame !== null) {
      console.log('flankfall: the run ended with status ' + status + ' after ' + Module._ff_page_frame() + ' frames, ' +
        (timing.exit - timing.firstFrame).toFixed(1) + ' ms from the first frame');
    }
    document.documentElement.classList.add('flankfall-exited');
    if (status !== 0) readyReject(new Error('flankfall exited with status ' + status));
    else readyResolve();
  };

  // IndexedDB: one FS.syncfs at a time; calls that come meanwhile are folded into one more after it
  page.syncStorage = function () {
    if (page.syncing) { page.syncAgain = true; return; }
    page.syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('flankfall: the save could not be copied to IndexedDB: ' + error);
      page.syncing = false;
      if (page.syncAgain) { page.syncAgain = false; page.syncStorage(); return; }
      var waiters = page.syncWaiters; page.syncWaiters = [];
      waiters.forEach(function (w) { w(); });
    });
  };

  // A page that is going away (a reload, a link, the tab closed) does not live to finish an IndexedDB write:
  // browsers drop its transactions with the page. The save written in that last frame goes, at once and
  // synchronously, into a journal in localStorage (small files only), and the next start puts any journal
  // entry newer than IndexedDB's copy back into the data folder, then into IndexedDB, and clears it.
  var JOURNAL = 'flankfall.journal:';
  var JOURNAL_MAX_BYTES = 64 * 1024;
  function dataFiles() {
    return FS.readdir(DATA_FOLDER).filter(function (name) {
      // (a write not yet renamed into place is no file of the game's)
      return name !== '.' && name !== '..' && name.indexOf('.tmp-') < 0 && FS.isFile(FS.stat(DATA_FOLDER + '/' + name).mode);
    });
  }
  page.flushNow = function () {
    try {
      dataFiles().forEach(function (name) {
        var path = DATA_FOLDER + '/' + name;
        var stat = FS.stat(path);
        if (stat.size > JOURNAL_MAX_BYTES) return;
        var bytes = FS.readFile(path);
        var text = '';
        for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        localStorage.setItem(JOURNAL + name, JSON.stringify({ time: stat.mtime.getTime(), bytes: btoa(text) }));
      });
    } catch (e) {
      console.error('flankfall: the save could not be kept for the next start: ' + e);
    }
  };
  function replayJournal() {
    var restored = false;
    try {
      for (var i = localStorage.length - 1; i >= 0; --i) {
        var key = localStorage.key(i);
        if (!key || key.indexOf(JOURNAL) !== 0) continue;
        var name = key.slice(JOURNAL.length);
        var entry = JSON.parse(localStorage.getItem(key));
        var path = DATA_FOLDER + '/' + name;
        var stored = null;
        try { stored = FS.stat(path).mtime.getTime(); } catch (e) {}
        if (name.indexOf('/') < 0 && name !== '.' && name !== '..' && (stored === null || entry.time > stored)) {
          var text = atob(entry.bytes);
          var bytes = new Uint8Array(text.length);
          for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
          FS.writeFile(path, bytes);
          FS.utime(path, entry.time, entry.time);
          restored = true;
        }
        localStorage.removeItem(key);
      }
    } catch (e) {
      console.error('flankfall: the save kept from the last visit could not be read back: ' + e);
    }
    return restored;
  }

  // the safe area in canvas pixels, x and y from the bottom left, when the screen has insets
  function safeAreaSwitch(canvas) {
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    var s = getComputedStyle(probe);
    var top = parseFloat(s.paddingTop) || 0, right = parseFloat(s.paddingRight) || 0;
    var bottom = parseFloat(s.paddingBottom) || 0, left = parseFloat(s.paddingLeft) || 0;
    probe.remove();
    if (!(top || right || bottom || left)) return null;
    var rect = canvas.getBoundingClientRect();
    var r = page.pixelRatio();
    var w = Math.floor(rect.width * r), h = Math.floor(rect.height * r);
    var x = Math.round(left * r), y = Math.round(bottom * r);
    return [x, y, Math.max(1, w - x - Math.round(right * r)), Math.max(1, h - y - Math.round(top * r))].join(',');
  }

  // the player's gestures since the page loaded (a tap while the game was still loading counts)
  var GESTURES = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  page.gestureSeen = false;
  GESTURES.forEach(function (type) {
    window.addEventListener(type, function () { page.gestureSeen = true; }, true);
  });

  function unlockAudio() {
    if (!page.attached) return;
    page.attached.audioContexts().forEach(function (c) {
      if (c.audioCtx.state !== 'running') c.audioCtx.resume().catch(function () {});
    });
  }
  var wentFullScreen = false;
  function fullScreen() {
    if (wentFullScreen) return;
    wentFullScreen = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    try {
      var p = request.call(root, { navigationUI: 'hide' });
      if (p && p.then) {
        p.then(function () {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
        }).catch(function () {});
      }
    } catch (e) {
    }
  }

  page.attach = function (hooks) {
    page.attached = hooks;
    // the same on every browser: silent until the player's first gesture, even where the browser would let
    // a page play at once (a desktop browser the site was played on before, a headless one)
    if (!page.gestureSeen) {
      hooks.audioContexts().forEach(function (c) {
        if (c.audioCtx.state === 'running') c.audioCtx.suspend().catch(function () {});
      });
    }
    // browsers hold audio until a gesture: every kind that counts as one resumes it (a touch's counts on its end)
    GESTURES.forEach(function (type) { window.addEventListener(type, unlockAudio, true); });
    // full screen where the browser allows it, on the first touch (not on a desktop's mouse)
    window.addEventListener('touchend', fullScreen, true);
    // hidden, the page gets no more animation frames: the frame that takes the focus loss in (SDL has queued
    // it by now) runs at once, so the match pauses and the save is written before the page may be closed
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState !== 'hidden') return;
      hooks.stepNow();
      page.flushNow();
    });
    // going away (a reload, a link, the tab closed): the same, for browsers that tell only this
    window.addEventListener('pagehide', function () {
      hooks.loseFocus();
      page.flushNow();
    });
  };

  function text(ptr) { return ptr ? UTF8ToString(ptr) : ''; }

  window.flankfall = {
    /// resolves once the first frame is drawn; rejects when the run ends before that with a failure
    ready: ready,
    /// the current frame number
    frame: function () { return page.attached ? Module._ff_page_frame() : 0; },
    /// the state-dump line of the current frame (what --dump writes), as a string
    stateLine: function () { return page.attached ? text(Module._ff_page_state_line()) : ''; },
    /// the touch recording of this run so far (what --record writes)
    recording: function () { return page.attached ? text(Module._ff_page_recording()) : ''; },
    /// reloads the page replaying `recording` (JSON text), with `query` (e.g. 'data-dir=/tmp/replay&skip-logo')
    replay: function (recording, query) {
      sessionStorage.setItem(STORED_REPLAY, recording);
      location.search = '?input=stored' + (query ? '&' + query : '');
    },
    /// the exit status once the run is over (after --frames or --matches, or a bad query), else null
    exitStatus: function () { return page.exitStatus; },
    /// milliseconds since the navigation: the first frame drawn, the end of the run (null until then)
    timing: function () { return { firstFrame: timing.firstFrame, exit: timing.exit }; },
    /// a file's text from the game's file system (a --dump or --record file), or null
    file: function (path) {
      try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
    },
    /// resolves when every save so far is in IndexedDB
    synced: function () {
      return new Promise(function (resolve) {
        if (!page.syncing) resolve(); else page.syncWaiters.push(resolve);
      });
    },
    /// the AudioContext the game plays through, and the node all its voices meet in (null before start)
    audioContext: function () {
      var c = page.attached && page.attached.audioContexts()[0];
      return c ? c.audioCtx : null;
    },
    audioOutput: function () {
      var c = page.attached && page.attached.audioContexts()[0];
      return c ? c.gain : null;
    },
  };

  Module.flankfallPage = page;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.error(line); };
  Module.arguments = args;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = DATA_ROOT;
    FS.mkdirTree(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('flankfall-saves');
    FS.syncfs(true, function (error) {
      if (error) console.error('flankfall: the saves in IndexedDB could not be read (playing without them): ' + error);
      if (replayJournal()) page.syncStorage();
      removeRunDependency('flankfall-saves');
    });
    if (input !== null) {
      addRunDependency('flankfall-input');
      var got = input === 'stored' ? Promise.resolve(sessionStorage.getItem(STORED_REPLAY))
        : fetch(input).then(function (r) {
          if (!r.ok) throw new Error(input + ': ' + r.status + ' ' + r.statusText);
          return r.text();
        });
      got.then(function (body) {
        if (body === null) throw new Error('no stored recording to replay');
        FS.mkdirTree('/tmp');
        FS.writeFile(INPUT_FILE, body);
      }).catch(function (e) {
        console.error('flankfall: --input: ' + e.message);
        FS.writeFile(INPUT_FILE, '');
      }).then(function () {
        removeRunDependency('flankfall-input');
      });
      args.push('--input', INPUT_FILE);
    }
    if (params.get('safe-area') === null && Module.canvas) {
      var area = safeAreaSwitch(Module.canvas);
      if (area) args.push('--safe-area', area);
    }
  });
})();
