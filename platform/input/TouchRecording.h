#pragma once
// What a --record file says about the run it came from, besides its touches: the screen the positions
// were taken on, the seed, and the frame timing. Written as extra members next to "touches":
//
//   {"screen":[540,960],"seed":5,"fixedStep":false,"stepsFrom":1,"steps":[0.0166,0.0171,...],
//    "focus":[[812,false],[1430,true]],"checks":[[60,"9c1e..."],[120,"04b7..."]],"touches":[...]}
//
// A hand-written script has none of them and replays as written. The touch parser ignores them, so a
// recording is still a plain touch script.

#include "platform/core/Result.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

struct RecordingHeader {
    /// Screen size in pixels (width, height) the touch positions were taken on.
    std::optional<int> screenWidth, screenHeight;
    /// The run's random seed (the one it was given, or the one it drew from the clock).
    std::optional<uint64_t> seed;
    /// True when every frame advanced exactly the fixed step.
    std::optional<bool> fixedStep;
    /// A run at a variable step: the unscaled seconds of each frame, the first of frame `stepsFrom`.
    uint64_t stepsFrom = 1;
    std::vector<float> steps;
    /// The application's focus changes: (frame, focused), in frame order.
    std::vector<std::pair<uint64_t, bool>> focus;
    /// The game's state hash at some frames of the recorded run, (frame, hash), in frame order: a replay
    /// compares its own and says where it parted.
    std::vector<std::pair<uint64_t, uint64_t>> checks;

    bool hasScreen() const { return screenWidth && screenHeight; }
};

/// Reads the header members of a touch script's text; absent members stay unset. A member of the wrong
/// kind (a screen that is not two positive sizes, a fractional seed, a step that is not a number of
/// seconds between 0 and Time::MAX_DELTA, a focus change that is not [frame, true|false] or a check that is
/// not [frame, "16 hex digits"], or either going back in frames) is an error naming `sourceName`.
/// On failure, one line saying which member is wrong.
[[nodiscard]] Result<RecordingHeader> ParseRecordingHeader(std::string_view text, std::string_view sourceName);
/// The same for a file (read under the touch script's size limit).
[[nodiscard]] Result<RecordingHeader> LoadRecordingHeader(const std::string& path);

/// Touch script text with the header's members in front of "touches". `touchScriptJson` is what
/// TouchScriptToJson wrote.
std::string WithRecordingHeader(const RecordingHeader& header, const std::string& touchScriptJson);

}  // namespace ff
