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
    std::string error;
    const bool ok = BaseSystem::LocalizeTextManager::ParseTable(text, table, error);
    FF_FUZZ_CHECK(ok == error.empty());
    for (const auto& [key, value] : table) {
        FF_FUZZ_CHECK(key.find_first_of(",\n") == std::string::npos);
        FF_FUZZ_CHECK(value.find("<br>") == std::string::npos);
        FF_FUZZ_CHECK(value.empty() || (value.front() != '"' && value.back() != '"'));
    }
    if (!table.empty()) {
        // every key is already there: the same text again stops at its first entry
        std::map<std::string, std::string, std::less<>> again = table;
        std::string againError;
        FF_FUZZ_CHECK(!BaseSystem::LocalizeTextManager::ParseTable(text, again, againError));
        FF_FUZZ_CHECK(!againError.empty() && again == table);
    }
    return 0;
}
