// What the engine's C++ calls on the page (platform/app/web/Page.cpp, platform/storage/web/StorageSync.cpp):
// thin calls into the page object pre.js made (Module.flankfallPage), which keeps the page's state. A program
// without the page (a benchmark under node) has no such object: there they do nothing.
mergeInto(LibraryManager.library, {
  ff_page_first_frame: function () {
    if (Module.flankfallPage) Module.flankfallPage.firstFrame();
  },
  ff_page_exit: function (status) {
    if (Module.flankfallPage) Module.flankfallPage.exit(status);
  },
  ff_page_attach__deps: ['$AL'],
  ff_page_attach: function () {
    if (!Module.flankfallPage) return;
    Module.flankfallPage.attach({
      // emscripten's OpenAL contexts: each has its AudioContext and the gain node every voice goes through
      audioContexts: function () {
        return Object.keys(AL.contexts).map(function (id) { return AL.contexts[id]; });
      },
      stepNow: function () { Module._ff_page_step_now(); },
      loseFocus: function () { Module._ff_page_lose_focus(); },
    });
  },
  ff_page_sync_storage: function () {
    if (Module.flankfallPage) Module.flankfallPage.syncStorage();
  },
  // the canvas's pixels per CSS pixel: the screen's, up to the page's cap on the render scale
  emscripten_get_device_pixel_ratio: function () {
    return Module.flankfallPage ? Module.flankfallPage.pixelRatio() : (typeof devicePixelRatio === 'number' ? devicePixelRatio : 1);
  },
});
