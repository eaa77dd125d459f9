#pragma once
// A fresh folder under the system's temp folder, removed with everything in it at the end of the test.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ff-storage-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) m_path = tmpl;
        EXPECT_FALSE(m_path.empty());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
