#pragma once
// What the C++20 library of one toolchain has and another's lacks, behind one name each. Natively
// (libstdc++) these are the standard's own; the browser build's older libc++ has neither
// <source_location> nor the floating-point forms of <charconv>, and gets equivalents here.

#include <charconv>
#include <cstdint>

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace ff {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
/// The call site, from the compiler's builtins (what std::source_location is made of).
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation s;
        s.m_file = file;
        s.m_function = function;
        s.m_line = line;
        return s;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr uint_least32_t line() const noexcept { return m_line; }
    constexpr uint_least32_t column() const noexcept { return 0; }

private:
    const char* m_file = "";
    const char* m_function = "";
    uint_least32_t m_line = 0;
};
#endif

/// std::to_chars(first, last, value): the shortest text that reads back as exactly `value`, in fixed or
/// scientific notation, whichever is shorter (fixed on a tie), "inf", "-inf", "nan", "-nan".
std::to_chars_result FloatToChars(char* first, char* last, float value);
/// std::from_chars(first, last, outValue, std::chars_format::general): an optional '-', digits with an
/// optional point and exponent, or "inf", "infinity", "nan"; no leading white space, '+' or hex.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& outValue);

/// The shortest-text and reading forms above as written out for a library without them (what the
/// browser build uses); natively tested against the standard library's.
std::to_chars_result FloatToCharsPortable(char* first, char* last, float value);
std::from_chars_result FloatFromCharsPortable(const char* first, const char* last, float& outValue);

/// Bytes of the heap handed out and not yet freed (the C library's count); 0 where it cannot be told.
int64_t HeapBytesInUse();

}  // namespace ff
