#pragma once
// The one shape of "this can fail": a Result<T> holds a value, or a one-line message saying why there is
// none (plus whether the cause was a missing file, the one failure callers tell apart). Result<void> is
// success or a message. Plain C++20 (no <expected>), so every build of the game compiles it.
//
//   Result<std::string> r = ReadWholeFile(path);
//   if (!r) return Fail("settings: " + r.error());
//   use(*r);

#include "platform/core/Assert.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace ff {

/// Why something failed: turns into a failed Result of any type.
struct [[nodiscard]] Failure {
    std::string message;
    bool notFound = false;
};

/// A failure with this message (never empty: an empty one reads "failed").
inline Failure Fail(std::string message, bool notFound = false) {
    if (message.empty()) message = "failed";
    return Failure{std::move(message), notFound};
}

template <class T>
class [[nodiscard]] Result {
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

public:
    /// Success.
    Result(T value) : m_value(std::move(value)) {}
    /// Failure.
    Result(Failure failure) : m_error(std::move(failure.message)), m_notFound(failure.notFound) {
        if (m_error.empty()) m_error = "failed";
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Empty on success; otherwise one line.
    const std::string& error() const { return m_error; }
    /// The failure was a file (or folder) that does not exist.
    bool notFound() const { return m_notFound; }
    /// The failure itself, to pass on as another Result's.
    Failure failure() const { return Failure{m_error, m_notFound}; }

    /// The value; only on success (a debug build stops at a failure's).
    T& value() & { return checked(), *m_value; }
    const T& value() const& { return checked(), *m_value; }
    T&& value() && { return checked(), std::move(*m_value); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    /// The value, or `fallback` on failure.
    T valueOr(T fallback) const& { return m_value ? *m_value : std::move(fallback); }
    /// The same, moving the value out: what a Result of a device (a unique_ptr) gives up.
    T valueOr(T fallback) && { return m_value ? std::move(*m_value) : std::move(fallback); }

private:
    void checked() const { FF_ASSERT(m_value.has_value(), "a failed Result has no value: test ok() first"); }

    std::optional<T> m_value;
    std::string m_error;
    bool m_notFound = false;
};

template <>
class [[nodiscard]] Result<void> {
public:
    /// Success.
    Result() = default;
    /// Failure.
    Result(Failure failure) : m_error(std::move(failure.message)), m_notFound(failure.notFound), m_failed(true) {
        if (m_error.empty()) m_error = "failed";
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }
    bool notFound() const { return m_notFound; }
    Failure failure() const { return Failure{m_error, m_notFound}; }

private:
    std::string m_error;
    bool m_notFound = false;
    bool m_failed = false;
};

/// Success of a Result<void>.
inline Result<void> Ok() { return {}; }

}  // namespace ff
