#pragma once
// The C++ side of the page's hooks (window.flankfall, platform/web/glue/): what the page asks of the
// running engine, and what the engine tells the page.

namespace ff {

class Engine;

/// Where a page run records its touches when the query names no --record file (the page reads it back).
inline constexpr const char* PAGE_RECORDING_FILE = "/tmp/flankfall-recording.json";

/// Hands the started engine to the page's hooks (frame, state line, recording), with the application's
/// one-frame step for a frame run at once (the page going hidden).
void PageAttach(Engine& engine, void (*stepNow)());
/// The first frame has been drawn: flankfall.ready resolves.
void PageTellFirstFrame();
/// The run is over with this exit status (a bad query, an ordinary quit after --frames, ...).
void PageTellExit(int status);

}  // namespace ff
