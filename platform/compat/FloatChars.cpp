#include "platform/compat/StdCompat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace ff {

#if defined(__cpp_lib_to_chars)
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& outValue) {
    return std::from_chars(first, last, outValue, std::chars_format::general);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return FloatToCharsPortable(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& outValue) {
    return FloatFromCharsPortable(first, last, outValue);
}
#endif

namespace {

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (size_t(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithNoCase(const char* p, const char* end, const char* word) {
    for (; *word; ++p, ++word) {
        if (p == end || (*p | 0x20) != *word) return false;
    }
    return true;
}

}  // namespace

std::to_chars_result FloatToCharsPortable(char* first, char* last, float value) {
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (std::isnan(value)) return put(first, last, sign + "nan");
    if (std::isinf(value)) return put(first, last, sign + "inf");
    if (value == 0.0f) return put(first, last, sign + "0");

    // the fewest significant digits whose correctly rounded decimal reads back as the same float: printf
    // rounds the float's exact value, and the first precision that round-trips is the shortest text
    char sci[40];
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(std::fabs(value)));
        if (std::strtof(sci, nullptr) == std::fabs(value)) break;
    }
    // sci is "d.ddde±XX": the digit string and the decimal exponent
    std::string mantissa;
    const char* e = std::strchr(sci, 'e');
    for (const char* p = sci; p != e; ++p)
        if (isDigit(*p)) mantissa += *p;
    const int exponent = std::atoi(e + 1);
    const int n = int(mantissa.size());

    std::string scientific = mantissa.substr(0, 1);
    if (n > 1) scientific += "." + mantissa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // a whole number is written with all its digits, the float's exact value (123456792, not
            // the shortest digits padded with zeros), which is as long
            char whole[48];
            std::snprintf(whole, sizeof whole, "%.0f", double(std::fabs(value)));
            fixed = whole;
        } else {
            fixed = mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
        }
    } else {
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    }
    return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::from_chars_result FloatFromCharsPortable(const char* first, const char* last, float& outValue) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // the words first: "inf", "infinity", "nan" and "nan(chars)"
    if (startsWithNoCase(p, last, "inf")) {
        const char* end = startsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
        outValue = negative ? -INFINITY : INFINITY;
        return {end, std::errc()};
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (isDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        outValue = negative ? -NAN : NAN;
        return {end, std::errc()};
    }
    // digits [. digits] [e [sign] digits], at least one digit in the number itself
    const char* q = p;
    size_t numberDigits = 0;
    while (q != last && isDigit(*q)) ++q, ++numberDigits;
    if (q != last && *q == '.') {
        ++q;
        while (q != last && isDigit(*q)) ++q, ++numberDigits;
    }
    if (numberDigits == 0) return {first, std::errc::invalid_argument};
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r != last && (*r == '+' || *r == '-')) ++r;
        const char* digitsFrom = r;
        while (r != last && isDigit(*r)) ++r;
        if (r != digitsFrom) q = r;  // an exponent without digits is not part of the number
    }
    const std::string text(first, q);
    errno = 0;
    const float v = std::strtof(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(v) || v == 0.0f)) return {q, std::errc::result_out_of_range};
    outValue = v;
    return {q, std::errc()};
}

}  // namespace ff
