// The text-table parser fed one input as a table file's text.

#include "FuzzCheck.h"

#include "framework/LocalizeTextManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string, std::less<>> table;
    const ff::Result<void> parsed = BaseSystem::LocalizeTextManager::ParseTable(text, table);
    FF_FUZZ_CHECK(parsed.ok() == parsed.error().empty());
    for (const auto& [key, value] : table) {
        FF_FUZZ_CHECK(key.find_first_of(",\n") == std::string::npos);
        FF_FUZZ_CHECK(value.find("<br>") == std::string::npos);
        FF_FUZZ_CHECK(value.empty() || (value.front() != '"' && value.back() != '"'));
    }
    if (!table.empty()) {
        // every key is already there: the same text again stops at its first entry
        std::map<std::string, std::string, std::less<>> again = table;
        const ff::Result<void> parsedAgain = BaseSystem::LocalizeTextManager::ParseTable(text, again);
        FF_FUZZ_CHECK(!parsedAgain.ok());
        FF_FUZZ_CHECK(!parsedAgain.error().empty() && again == table);
    }
    return 0;
}
