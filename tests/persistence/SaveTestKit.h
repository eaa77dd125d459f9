#pragma once
// A temp data folder, a world that provides it, and a capture of the debug log.

#include "framework/DebugLog.h"
#include "persistence/LocalSaveData.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace savekit {

/// One temp-folder kit for every test folder that needs a real folder on disk.
using TempFolder = ::TempFolder;

/// Collects debug-log lines while alive (and keeps them off stderr).
class LogCapture {
public:
    LogCapture() {
        m_previous = BaseSystem::DebugLog::SetSink([this](BaseSystem::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { BaseSystem::DebugLog::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines)
            if (l.second.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<BaseSystem::LogLevel, std::string>> lines;

private:
    BaseSystem::LogSink m_previous;
};

/// One run of the app: a world with the data folder as its service.
struct AppRun {
    explicit AppRun(const std::string& folder) : data(folder) { world.Provide<ff::DataFolder>(&data); }
    KettleLib::LocalSaveData& Store() { return *KettleLib::LocalSaveData::Create(world); }

    ff::DataFolder data;
    ff::World world;
};

inline std::string SavePath(const TempFolder& t) {
    return t.path() + "/where.bytes";
}

inline std::string ReadSave(const TempFolder& t) {
    auto r = ff::ReadWholeFile(SavePath(t));
    return r.ok() ? r.value() : std::string();
}

inline void WriteSave(const TempFolder& t, const std::string& bytes) {
    ASSERT_TRUE(ff::WriteFileAtomic(SavePath(t), bytes));
}

/// The bytes of each save file kept aside as unreadable ("where.bytes.unreadable-<time>"), by name.
inline std::vector<std::string> KeptAside(const TempFolder& t) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& e : std::filesystem::directory_iterator(t.path())) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("where.bytes.unreadable-")) {
            auto r = ff::ReadWholeFile(e.path().string());
            found.emplace_back(name, r.ok() ? r.value() : std::string());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> bytes;
    for (auto& f : found) bytes.push_back(std::move(f.second));
    return bytes;
}

inline KettleLib::LocalSaveData::Table VersionOnly() {
    return {{"DVK", "2020/09/07"}};
}

}  // namespace savekit
