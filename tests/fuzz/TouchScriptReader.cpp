// The --input reader fed one input as a touch script's text: the touches, and the recording's header read
// from the same text. What it accepts is written back the way --record writes it and must read back the same.

#include "FuzzCheck.h"

#include "platform/input/TouchRecording.h"
#include "platform/input/TouchScript.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// (where the steps start means nothing without steps, and is not written then)
bool SameHeader(const ff::RecordingHeader& a, const ff::RecordingHeader& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.seed == b.seed &&
           a.fixedStep == b.fixedStep && (a.steps.empty() || a.stepsFrom == b.stepsFrom) && a.steps == b.steps &&
           a.focus == b.focus;
}

// the header members: checked, then written in front of the touches and read back
void CheckHeader(std::string_view text, const ff::TouchScript& script) {
    const ff::Result<ff::RecordingHeader> read = ff::ParseRecordingHeader(text, "fuzz");
    if (!read.ok()) {
        FF_FUZZ_CHECK(read.error().find_first_of("\r\n") == std::string::npos);
        return;
    }
    const ff::RecordingHeader& h = read.value();
    if (h.screenWidth) FF_FUZZ_CHECK(*h.screenWidth > 0);
    if (h.screenHeight) FF_FUZZ_CHECK(*h.screenHeight > 0);
    for (float step : h.steps) FF_FUZZ_CHECK(std::isfinite(step) && step >= 0.0f && step <= ff::Time::MAX_DELTA);
    for (size_t i = 1; i < h.focus.size(); ++i) FF_FUZZ_CHECK(h.focus[i - 1].first <= h.focus[i].first);
    if (!script.ok()) return;
    const std::string written = ff::WithRecordingHeader(h, ff::TouchScriptToJson(script.touches));
    const ff::Result<ff::RecordingHeader> again = ff::ParseRecordingHeader(written, "recorded");
    FF_FUZZ_CHECK(again.ok() && SameHeader(again.value(), h));
    const ff::TouchScript touches = ff::ParseTouchScript(written, "recorded");
    FF_FUZZ_CHECK(touches.ok() && touches.touches == script.touches);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ff::TouchScript script = ff::ParseTouchScript(text, "fuzz");
    CheckHeader(text, script);
    if (!script.ok()) {
        FF_FUZZ_CHECK(script.touches.empty());
        FF_FUZZ_CHECK(script.error.find_first_of("\r\n") == std::string::npos);
        return 0;
    }
    for (size_t i = 0; i < script.touches.size(); ++i) {
        const ff::ScriptedTouch& t = script.touches[i];
        FF_FUZZ_CHECK(t.finger >= 0);
        FF_FUZZ_CHECK(std::isfinite(t.position.x) && std::isfinite(t.position.y));
        if (i > 0) FF_FUZZ_CHECK(script.touches[i - 1].frame <= t.frame);
    }
    const ff::TouchScript again = ff::ParseTouchScript(ff::TouchScriptToJson(script.touches), "recorded");
    FF_FUZZ_CHECK(again.ok());
    FF_FUZZ_CHECK(again.touches == script.touches);
    return 0;
}
