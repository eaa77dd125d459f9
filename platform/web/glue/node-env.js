// A benchmark run under node (ff_web_node_bench) sees the shell's environment, as a native program does:
// emscripten's programs start from an environment of their own otherwise.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.keys(process.env).forEach(function (key) { ENV[key] = process.env[key]; });
});
