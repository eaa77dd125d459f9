#pragma once
// Shared by the fuzz targets: a check that stops the run (so the fuzzer keeps the input), and a log sink
// that swallows the warnings malformed inputs are meant to cause.

#include "platform/scene/Log.h"

#include <cstdio>
#include <cstdlib>

/// Aborts with the failed condition when `cond` is false; the fuzzer saves the input as a crash.
#define FF_FUZZ_CHECK(cond)                                                                   \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);     \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace fuzzkit {

/// Installs a sink that drops every log line, once per process: bad inputs warn on every run.
inline void QuietLog() {
    static const bool installed = [] {
        ff::SetLogSink([](ff::LogLevel, std::string_view) {});
        return true;
    }();
    (void)installed;
}

}  // namespace fuzzkit
