#pragma once
// The programmer's-mistake tier: FF_ASSERT(condition, "what the caller got wrong") checks a precondition in
// Debug and sanitizer builds and stops there with the file, the line and the message; a release build
// (NDEBUG) compiles it out, condition and all, so it may cost what it likes. Bad content and outside input
// are not this tier's: they get a warning and a safe value, or a Result.

#include <cstdio>
#include <cstdlib>

#if defined(NDEBUG) && !defined(FF_ASSERTS)
#define FF_ASSERT(condition, message) ((void)0)
#else
#define FF_ASSERTS_ON 1
#define FF_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::ff::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace ff {

[[noreturn]] inline void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace ff
