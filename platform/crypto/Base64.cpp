#include "platform/crypto/Base64.h"

#include <array>

namespace ff {
namespace {

constexpr int BAD = -1;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = BAD;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) t[uint8_t(alphabet[i])] = int8_t(i);
    return t;
}
constexpr auto DECODE = MakeTable();

}  // namespace

// Library decoders accept stray white space and never say how many fill bytes there were, so the
// validation here is ours and the decoding is simple enough to do in the same pass.
Result<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return Fail("Base64 text length is not a multiple of 4");
    size_t fill = 0;
    if (!text.empty() && text.back() == '=') fill = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    const size_t dataChars = text.size() - fill;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        const int v = DECODE[uint8_t(text[i])];
        if (v == BAD) {
            if (text[i] == '=') return Fail("Base64 fill character before the end");
            return Fail("character outside the Base64 alphabet at position " + std::to_string(i));
        }
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // with one fill char the last group leaves 2 spare bits, with two fills 4; they must be zero
    if (acc != 0) return Fail("Base64 text has non-zero unused bits");
    return bytes;
}

}  // namespace ff
