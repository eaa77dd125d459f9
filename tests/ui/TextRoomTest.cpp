// A label keeps room for its text: a score, a clock or a short line set during play takes nothing from the
// heap, and a longer one grows the room once, not on every change.
#include "../routine/AllocationCounter.h"

#include "platform/scene/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace ff {
namespace {

TEST(TextRoom, ShortTextsAndTheirChangesNeedNoHeap) {
    World world;
    Text& text = world.CreateObject("label").AddComponent<Text>();
    const std::string longest(Text::TEXT_ROOM, 'x');
    const std::string accented = "won 12 \u00B7 lost 3";  // a two-byte dot among the digits
    const std::string shownInTurn[] = {"0", "59", accented, longest, ""};
    const long before = testalloc::NewCount();
    for (const std::string& shown : shownInTurn) {
        text.SetText(shown);
        EXPECT_EQ(text.text(), shown);
    }
    EXPECT_EQ(testalloc::NewCount() - before, 0) << "texts up to TEXT_ROOM bytes fit the room made with the label";

    const std::string longer(3 * Text::TEXT_ROOM, 'y');
    text.SetText(longer);
    EXPECT_EQ(text.text(), longer);
    const std::string shorter = longer.substr(1), longerStill = longer + longer.substr(0, 10);
    const long grown = testalloc::NewCount();
    text.SetText(shorter);
    text.SetText(longerStill);
    EXPECT_EQ(text.text(), longerStill);
    EXPECT_EQ(testalloc::NewCount() - grown, 0) << "a longer text leaves room for its neighbours";
}

}  // namespace
}  // namespace ff
