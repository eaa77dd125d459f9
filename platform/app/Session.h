#pragma once
// The run's bookkeeping between the application and the game: the launch options, and what the match
// reports back (its state for --dump, and each match result for --matches). A World service.

#include "platform/app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <utility>

namespace ff {

class Session {
public:
    using StateSource = std::function<void(nlohmann::json& ioState)>;

    explicit Session(LaunchOptions options) : m_options(std::move(options)) {}

    const LaunchOptions& options() const { return m_options; }

    /// The loaded scene's reporter: fills the dump fields it owns (mode, board, scores, ...). The match
    /// master sets it when it wakes and clears it when it goes; fields nobody fills stay null.
    void SetStateSource(const void* owner, StateSource source) {
        m_owner = owner;
        m_source = std::move(source);
    }
    void ClearStateSource(const void* owner) {
        if (m_owner == owner) {
            m_owner = nullptr;
            m_source = nullptr;
        }
    }
    void FillState(nlohmann::json& ioState) const {
        if (m_source) m_source(ioState);
    }

    /// A match has reached its result (counted for --matches; the app dumps a state line).
    void ReportMatchResult() { ++m_matchesFinished; }
    uint64_t matchesFinished() const { return m_matchesFinished; }

private:
    LaunchOptions m_options;
    const void* m_owner = nullptr;
    StateSource m_source;
    uint64_t m_matchesFinished = 0;
};

}  // namespace ff
