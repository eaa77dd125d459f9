// A listening tap on the page's Web Audio graph, installed before the game's code runs: every node the page
// connects to an AudioContext's destination is also connected to an AnalyserNode of that context, and a
// sampler keeps the loudest level each analyser has heard. The page's own graph and output are left as
// they are (instrumentation, not a stand-in): the sound still goes to the real destination.
'use strict';

// runs in the page (page.addInitScript)
function installTap() {
  const taps = [];
  const tapOf = new WeakMap();
  const contexts = [];
  const connect = AudioNode.prototype.connect;
  const Original = window.AudioContext;
  if (Original) {
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        contexts.push(this);
      }
    };
    if (window.webkitAudioContext) window.webkitAudioContext = window.AudioContext;
  }

  function tap(context) {
    let t = tapOf.get(context);
    if (t) return t;
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    // an analyser that leads nowhere is still pulled by Chromium, but a silent path to the output makes
    // sure of it on every engine
    const silent = context.createGain();
    silent.gain.value = 0;
    connect.call(analyser, silent);
    connect.call(silent, context.destination);
    t = {context, analyser, peak: 0, samples: new Float32Array(analyser.fftSize)};
    tapOf.set(context, t);
    taps.push(t);
    return t;
  }

  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && this.context === target.context) {
      const t = tap(target.context);
      if (this !== t.analyser) connect.call(this, t.analyser);
    }
    return result;
  };

  setInterval(() => {
    for (const t of taps) {
      t.analyser.getFloatTimeDomainData(t.samples);
      for (const v of t.samples) t.peak = Math.max(t.peak, Math.abs(v));
    }
  }, 20);

  window.__flankfallAudio = {
    /// the state of every AudioContext the page made
    contexts: () => contexts.map((c) => c.state),
    /// [{state, peak}] per context that has sent something to its output
    report: () => taps.map((t) => ({state: t.context.state, peak: t.peak})),
    reset: () => taps.forEach((t) => (t.peak = 0)),
  };
}

module.exports = {installTap};
