/*
 * Reads and writes lists of touch events as JSON text. Loading fetches a bounded file and passes
 * it to the parser, which validates one event at a time and then orders them by frame. Parsing is
 * all or nothing: the first fault fills the error line and the events read before it are dropped.
 * Saving formats the events one per line and hands the text to an atomic write. Failures come back
 * as a single line of text that begins with the path or source name.
 */
#include "platform/input/TouchScript.h"

#include "platform/storage/FileIO.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ff {

namespace {

// Error text is promised to callers as one line, so line breaks inside a library message become
// spaces.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

// nlohmann prefixes its messages with an id in brackets that helps nobody reading a bad input file
std::string jsonMessage(const std::exception& e) {
    std::string m = e.what();
    if (!m.empty() && m.front() == '[') {
        // Cuts "[json.exception.parse_error.101] parse error at ..." down to "parse error at ...".
        // If no closing bracket and space are found, the message is kept whole.
        const size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    return oneLine(m);
}

// A field error: "<where>.<key> <what>", with the event's index in the file.
std::string fieldError(std::string_view source, size_t index, std::string_view key, std::string_view what) {
    std::string s(source);
    s += ": touches[" + std::to_string(index) + "]";
    // An empty key means the event itself is wrong: "touches[3] must be an object" instead of
    // "touches[3].frame is missing".
    if (!key.empty()) {
        s += ".";
        s += key;
    }
    s += ' ';
    s += what;
    return s;
}

// Takes 270.0 to 270 and leaves 270.5 as it is. The magnitude bound keeps the cast to int64_t in
// range and sends infinities past it.
nlohmann::ordered_json coordinate(float v) {
    // whole pixels are written as integers so hand-written and recorded files look alike
    if (std::floor(v) == v && std::fabs(v) < 1.0e9f) return nlohmann::ordered_json(int64_t(v));
    return nlohmann::ordered_json(double(v));
}

}  // namespace

TouchScript ParseTouchScript(std::string_view text, std::string_view sourceName) {
    TouchScript out;
    nlohmann::json root;
    try {
        // This parse throws, unlike the one for the recording header, so that the error can carry
        // the library's account of what is wrong. Only the parse is inside the try; the code below
        // checks a value's type before reading it.
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        out.error = std::string(sourceName) + ": not valid JSON: " + jsonMessage(e);
        return out;
    }
    if (!root.is_object()) {
        out.error = std::string(sourceName) + ": expected an object {\"touches\": [...]}";
        return out;
    }
    // Other members of the root are not looked at, which is what lets a recording with header
    // members load as a plain script.
    const auto list = root.find("touches");
    if (list == root.end() || !list->is_array()) {
        out.error = std::string(sourceName) + ": expected a \"touches\" array";
        return out;
    }

    out.touches.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        if (!item.is_object()) {
            out.error = fieldError(sourceName, i, "", "must be an object");
            break;
        }
        ScriptedTouch t;

        const auto frame = item.find("frame");
        if (frame == item.end()) {
            out.error = fieldError(sourceName, i, "frame", "is missing");
            break;
        }
        // the parser keeps non-negative whole numbers as unsigned: anything else is negative or fractional
        if (!frame->is_number_unsigned()) {
            out.error = fieldError(sourceName, i, "frame", "must be a whole number, 0 or more");
            break;
        }
        t.frame = frame->get<uint64_t>();

        const auto finger = item.find("finger");
        if (finger == item.end()) {
            out.error = fieldError(sourceName, i, "finger", "is missing");
            break;
        }
        // The upper bound keeps the cast to int below from overflowing: 2147483647 passes,
        // 2147483648 is refused with the same message as a negative number.
        if (!finger->is_number_unsigned() || finger->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) {
            out.error = fieldError(sourceName, i, "finger", "must be a whole number, 0 or more");
            break;
        }
        t.finger = int(finger->get<uint64_t>());

        const auto phase = item.find("phase");
        if (phase == item.end()) {
            out.error = fieldError(sourceName, i, "phase", "is missing");
            break;
        }
        // get<std::string> would throw on a number, so a phase that is not a string becomes
        // nullopt and shares the error for an unknown name.
        const std::optional<TouchPhase> p =
            phase->is_string() ? TouchPhaseFromName(phase->get<std::string>()) : std::nullopt;
        if (!p) {
            out.error = fieldError(sourceName, i, "phase", "must be one of began, moved, stationary, ended, cancelled");
            break;
        }
        t.phase = *p;

        // A break inside the x and y loop leaves only that loop, so this flag carries the failure
        // out to stop the loop over events.
        bool good = true;
        for (const char* key : {"x", "y"}) {
            const auto v = item.find(key);
            if (v == item.end()) {
                out.error = fieldError(sourceName, i, key, "is missing");
                good = false;
                break;
            }
            // The type test comes first because get<double> throws on a string. Negative positions
            // are accepted, down to -1.0e7.
            if (!v->is_number() || !std::isfinite(v->get<double>()) || std::fabs(v->get<double>()) > 1.0e7) {
                out.error = fieldError(sourceName, i, key, "must be a number of pixels");
                good = false;
                break;
            }
            (key[0] == 'x' ? t.position.x : t.position.y) = float(v->get<double>());
        }
        if (!good) break;
        out.touches.push_back(t);
    }
    // The loop above ends early on a fault with earlier events already stored; clearing them keeps
    // a caller from replaying half a script.
    if (!out.ok()) {
        out.touches.clear();
        return out;
    }
    // The sort must be stable, because a finger's events within one frame only make sense in file
    // order. Frames 5, 3, 5 become 3, 5, 5 with the two fives in the order they were written, so a
    // began stays ahead of its ended.
    std::stable_sort(out.touches.begin(), out.touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return out;
}

TouchScript LoadTouchScript(const std::string& path) {
    // a regular file only, and a bounded one: /dev/zero or a fifo would otherwise be read forever
    const Result<std::string> read = ReadWholeFile(path, MAX_TOUCH_SCRIPT_BYTES);
    if (!read) {
        TouchScript out;
        out.error = path + ": cannot read the touch script (" + read.error() + ")";
        return out;
    }
    return ParseTouchScript(read.value(), path);
}

// The outer object is assembled by hand to put each event on its own line, with dump() formatting
// only the events. The text must start with a brace and hold a member, as WithRecordingHeader
// replaces that brace with its own members and a comma. No touches gives {"touches":[]} and a line
// break.
std::string TouchScriptToJson(const std::vector<ScriptedTouch>& touches) {
    std::string s = "{\"touches\":[";
    for (size_t i = 0; i < touches.size(); ++i) {
        const ScriptedTouch& t = touches[i];
        // Starts as null and turns into an object at the first key; the ordered type keeps frame,
        // finger, phase, x, y in this order.
        nlohmann::ordered_json e;
        e["frame"] = t.frame;
        e["finger"] = t.finger;
        e["phase"] = TouchPhaseName(t.phase);
        e["x"] = coordinate(t.position.x);
        e["y"] = coordinate(t.position.y);
        // The separator goes before each event, so no comma is left after the last one, which JSON
        // would not allow.
        s += i == 0 ? "\n" : ",\n";
        s += e.dump();
    }
    s += touches.empty() ? "]}\n" : "\n]}\n";
    return s;
}

std::string SaveTouchScript(const std::string& path, const std::vector<ScriptedTouch>& touches) {
    const Result<void> written = WriteFileAtomic(path, TouchScriptToJson(touches));
    // The result is an error text, not a flag: an empty string means the file was written.
    return written ? std::string() : path + ": cannot write the touch recording (" + written.error() + ")";
}

}  // namespace ff
