// The --input reader fed one input as a touch script's text. A script it accepts is written back the way
// --record writes one and must read back to the same events.

#include "FuzzCheck.h"

#include "platform/input/TouchScript.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ff::TouchScript script = ff::ParseTouchScript(text, "fuzz");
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
