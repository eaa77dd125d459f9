/*
 * Converts the run data stored beside a script's touches between JSON text and RecordingHeader.
 * Loading reads the whole file and hands its text to the parser, which checks the members it knows
 * and returns at the first bad one, so a caller gets either a complete header or one error line.
 * Writing goes the other way: the members that are set are dumped as an object and spliced in
 * front of existing touch text. Both directions use the same 16-digit hex form for the check
 * hashes, and nothing is kept between calls.
 */
#include "platform/input/TouchRecording.h"

#include "platform/input/TouchScript.h"
#include "platform/storage/FileIO.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace ff {

namespace {

// Gives lines such as: run.json: "seed" must be a whole number, 0 or more. For array members the
// caller puts the index at the start of what, so a bad third step reads "steps" [2] must be
// seconds.
std::string memberError(std::string_view source, std::string_view key, std::string_view what) {
    std::string s(source);
    s += ": \"";
    s += key;
    s += "\" ";
    s += what;
    return s;
}

std::optional<uint64_t> hexHash(const std::string& text) {
    // Exactly 16 digits of 4 bits fill the 64-bit value, so the shifts below cannot push a digit
    // out at the top. Short hashes must therefore carry their leading zeros.
    if (text.size() != 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        // Uppercase digits are refused, matching the lowercase that hexText writes. Text ending in
        // "1f" after 14 zeros gives 1, then 1 << 4 | 15 = 31.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v << 4 | uint64_t(d);
    }
    return v;
}

std::string hexText(uint64_t v) {
    std::string s(16, '0');
    // Fills from the last digit backwards, lowest 4 bits first: 31 puts 'f' at index 15 and '1' at
    // index 14. The loop runs on once v is 0, which keeps the zero padding hexHash needs.
    for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = "0123456789abcdef"[v & 15];
    return s;
}

}  // namespace

Result<RecordingHeader> ParseRecordingHeader(std::string_view text, std::string_view sourceName) {
    // With exceptions turned off, malformed text yields a discarded value, so bad JSON and a root
    // that is not an object end in the same error.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Fail(std::string(sourceName) + ": not a touch script object");
    RecordingHeader h;

    if (const auto screen = root.find("screen"); screen != root.end()) {
        // The order matters: type and size are tested before an element is indexed or read as a
        // number. The cap of 65536 also keeps the casts to int below in range. [540,960] passes;
        // [540.5,960], [0,960] and [540] do not.
        const bool good = screen->is_array() && screen->size() == 2 && (*screen)[0].is_number_unsigned() &&
                          (*screen)[1].is_number_unsigned() && (*screen)[0].get<uint64_t>() > 0 &&
                          (*screen)[1].get<uint64_t>() > 0 && (*screen)[0].get<uint64_t>() <= 65536 &&
                          (*screen)[1].get<uint64_t>() <= 65536;
        if (!good) {
            return Fail(memberError(sourceName, "screen", "must be [width, height] in whole pixels"));
        }
        h.screenWidth = int((*screen)[0].get<uint64_t>());
        h.screenHeight = int((*screen)[1].get<uint64_t>());
    }
    if (const auto seed = root.find("seed"); seed != root.end()) {
        // The JSON parser stores whole numbers without a minus sign as unsigned, so 0 and 5 pass
        // while -1, 5.0 and "5" are refused.
        if (!seed->is_number_unsigned()) {
            return Fail(memberError(sourceName, "seed", "must be a whole number, 0 or more"));
        }
        h.seed = seed->get<uint64_t>();
    }
    if (const auto fixed = root.find("fixedStep"); fixed != root.end()) {
        if (!fixed->is_boolean()) {
            return Fail(memberError(sourceName, "fixedStep", "must be true or false"));
        }
        h.fixedStep = fixed->get<bool>();
    }
    if (const auto from = root.find("stepsFrom"); from != root.end()) {
        if (!from->is_number_unsigned() || from->get<uint64_t>() == 0) {
            return Fail(memberError(sourceName, "stepsFrom", "must be a frame number, 1 or more"));
        }
        h.stepsFrom = from->get<uint64_t>();
    }
    if (const auto steps = root.find("steps"); steps != root.end()) {
        if (!steps->is_array()) {
            return Fail(memberError(sourceName, "steps", "must be an array of seconds"));
        }
        h.steps.reserve(steps->size());
        for (size_t i = 0; i < steps->size(); ++i) {
            const nlohmann::json& s = (*steps)[i];
            // get<double> throws on a string or an array, so it is called only for numbers; other
            // kinds take -1.0 and fail the test below.
            const double v = s.is_number() ? s.get<double>() : -1.0;
            if (!s.is_number() || !std::isfinite(v) || v < 0.0 || v > double(Time::MAX_DELTA)) {
                return Fail(memberError(
                    sourceName, "steps",
                    "[" + std::to_string(i) + "] must be seconds, 0 to " + std::to_string(Time::MAX_DELTA)));
            }
            // Narrowed to float only after the range check, which is done in double.
            h.steps.push_back(float(v));
        }
    }
    if (const auto focus = root.find("focus"); focus != root.end()) {
        if (!focus->is_array()) {
            return Fail(memberError(sourceName, "focus", "must be an array of [frame, true|false]"));
        }
        for (size_t i = 0; i < focus->size(); ++i) {
            const nlohmann::json& f = (*focus)[i];
            // The empty test guards back() on the first entry. Equal frames are allowed, so focus
            // may change twice in one frame: 812 then 812 passes, 812 then 811 fails.
            const bool good = f.is_array() && f.size() == 2 && f[0].is_number_unsigned() && f[1].is_boolean() &&
                              (h.focus.empty() || f[0].get<uint64_t>() >= h.focus.back().first);
            if (!good) {
                return Fail(memberError(sourceName, "focus",
                                        "[" + std::to_string(i) + "] must be [frame, true|false], frames in order"));
            }
            h.focus.emplace_back(f[0].get<uint64_t>(), f[1].get<bool>());
        }
    }
    if (const auto checks = root.find("checks"); checks != root.end()) {
        if (!checks->is_array()) {
            return Fail(memberError(sourceName, "checks", "must be an array of [frame, \"hash\"]"));
        }
        for (size_t i = 0; i < checks->size(); ++i) {
            const nlohmann::json& c = (*checks)[i];
            // Stays unset both when the entry has the wrong shape or goes back in frames and when
            // hexHash refuses its text, so one error covers both cases.
            std::optional<uint64_t> hash;
            if (c.is_array() && c.size() == 2 && c[0].is_number_unsigned() && c[1].is_string() &&
                (h.checks.empty() || c[0].get<uint64_t>() >= h.checks.back().first)) {
                hash = hexHash(c[1].get_ref<const std::string&>());
            }
            if (!hash) {
                return Fail(
                    memberError(sourceName, "checks",
                                "[" + std::to_string(i) + "] must be [frame, \"16 hex digits\"], frames in order"));
            }
            h.checks.emplace_back(c[0].get<uint64_t>(), *hash);
        }
    }
    return h;
}

Result<RecordingHeader> LoadRecordingHeader(const std::string& path) {
    // Uses the same size limit as LoadTouchScript, so a file too big for one is too big for the
    // other.
    const Result<std::string> read = ReadWholeFile(path, MAX_TOUCH_SCRIPT_BYTES);
    if (!read) return Fail(path + ": cannot read the touch script (" + read.error() + ")");
    return ParseRecordingHeader(read.value(), path);
}

// Joins the two as text instead of parsing the touches again, which keeps their one event per
// line. ordered_json dumps members in the order they are added here, not sorted by name.
std::string WithRecordingHeader(const RecordingHeader& header, const std::string& touchScriptJson) {
    nlohmann::ordered_json members = nlohmann::ordered_json::object();
    if (header.hasScreen()) members["screen"] = {*header.screenWidth, *header.screenHeight};
    if (header.seed) members["seed"] = *header.seed;
    if (header.fixedStep) members["fixedStep"] = *header.fixedStep;
    // stepsFrom only has meaning for the steps that follow it, so it is left out with them;
    // reading such a file back gives the default of 1.
    if (!header.steps.empty()) {
        members["stepsFrom"] = header.stepsFrom;
        nlohmann::ordered_json steps = nlohmann::ordered_json::array();
        // a float widened to double prints the digits that read back to the same float
        for (float s : header.steps) steps.push_back(double(s));
        members["steps"] = std::move(steps);
    }
    if (!header.focus.empty()) {
        nlohmann::ordered_json focus = nlohmann::ordered_json::array();
        for (const auto& [frame, focused] : header.focus) focus.push_back({frame, focused});
        members["focus"] = std::move(focus);
    }
    if (!header.checks.empty()) {
        nlohmann::ordered_json checks = nlohmann::ordered_json::array();
        // The hash goes out as padded hex text, since ParseRecordingHeader refuses a check whose
        // second element is a number.
        for (const auto& [frame, hash] : header.checks) checks.push_back({frame, hexText(hash)});
        members["checks"] = std::move(checks);
    }
    // With no members the dump would be {} and the join would give "{," which is not JSON. Text
    // that does not begin with a brace cannot be joined either, so in both cases it is returned
    // unchanged.
    if (members.empty() || touchScriptJson.empty() || touchScriptJson.front() != '{') return touchScriptJson;
    std::string text = members.dump();  // {"screen":...,"steps":[...]}
    text.back() = ',';                   // ... and the touches follow as further members
    text += '\n';
    // Copies from index 1 to skip the touch text's own opening brace: {"seed":5} and
    // {"touches":[...]} become {"seed":5, then a new line and "touches":[...]}. The closing brace
    // comes from the touch text.
    text.append(touchScriptJson, 1);
    return text;
}

}  // namespace ff
