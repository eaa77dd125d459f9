// The score gauge with the colour-blind marks, drawn offscreen by the real renderer: in greyscale the two
// fills part by their patterns with the marks on, and are two flat, nearly equal greys with them off.
#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/app/EngineServices.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/PowerGaugeUI.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace beyond {
namespace {

// One scene is drawn twice, with the marks setting as the one thing changed between the passes, so
// a difference in the measured greys comes from the marks. Equal scores give both fills the same
// length, which lets one sampling rule serve both sides.
TEST(GaugeMarks, InGreyscaleTheTwoFillsPartByTheirPatternsOnlyWithTheMarksOn) {
    constexpr int W = 540, H = 960;
    // Declared before the services so that it is destroyed after them: the data folder is still
    // there while they shut down.
    TempFolder folder;
    // offscreen, with the screen and a data folder
    ff::ServiceOptions options;
    options.video = ff::VideoMode::Offscreen;
    options.screen = true;
    options.screenWidth = W;
    options.screenHeight = H;
    options.dataFolder = ff::DataFolder(folder.path());
    ff::EngineServices services(options);
    ASSERT_TRUE(services.ok()) << services.error();
    ff::World* world = &services.world();
    ff::Renderer* renderer = services.renderer();
    renderer->SetMultisample(0);
    KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Create(*world);
    ASSERT_NE(store, nullptr);
    world->CreateObject("Camera").AddComponent<ff::Camera>().SetClearColor(ff::Color(0, 0, 0, 1));
    Flankfall::RegisterMatchHudTemplate(*world);
    ff::GameObject* root = world->Instantiate(Flankfall::MatchHud::TEMPLATE_NAME);
    ASSERT_NE(root, nullptr);
    Flankfall::PowerGaugeUI* gauge = root->GetComponent<Flankfall::MatchHud>()->m_powerGaugeUI.get();
    ASSERT_NE(gauge, nullptr);
    world->Frame();
    gauge->SetScore(16, 16);
    for (int i = 0; i < 40; ++i) world->Frame();  // both fills eased to 16 / 35

    // Brightness on a 0 to 255 scale: the average, and the standard deviation around it. A flat
    // fill has a spread near 0, a patterned one a large spread.
    struct Grey {
        float mean = 0.0f, spread = 0.0f;
    };
    // a fill's drawn part, clear of the score box over the bar's end and of the fill's rounded tip
    const auto look = [&](const std::vector<uint8_t>& px, int team) {
        const ff::Image& fill = *gauge->m_colorImage[size_t(team)];
        const ff::Rect r = ff::RectTransform::Of(fill.gameObject()).screenRect();
        const float drawn = r.width * fill.fillAmount();
        // Blue fills from the left edge and Red from the right. At 16 / 35 the drawn part is about
        // 0.457 of the width, so Blue is sampled from 0.14 to 0.457 less half the bar's height,
        // and Red is the mirror image.
        const float x0 = team == 0 ? r.x + r.width * 0.14f : r.xMax() - drawn + r.height * 0.5f;
        const float x1 = team == 0 ? r.x + drawn - r.height * 0.5f : r.xMax() - r.width * 0.14f;
        std::vector<float> luma;
        for (int y = int(r.y + r.height * 0.2f); y < int(r.yMax() - r.height * 0.2f); ++y) {
            for (int x = int(x0); x < int(x1); ++x) {
                // Screen y counts up from the bottom, so the row is flipped: y = 900 reads row 59.
                // Each pixel takes four bytes.
                const uint8_t* p = &px[(size_t(H - 1 - y) * W + size_t(x)) * 4];  // rows top first
                luma.push_back(0.299f * float(p[0]) + 0.587f * float(p[1]) + 0.114f * float(p[2]));
            }
        }
        // An empty sample would give a spread of 0 and pass the flatness checks below, so the
        // sample has to be a real area.
        EXPECT_GT(luma.size(), 300u);
        Grey g;
        for (float l : luma) g.mean += l;
        g.mean /= float(std::max<size_t>(luma.size(), 1));
        for (float l : luma) g.spread += (l - g.mean) * (l - g.mean);
        g.spread = std::sqrt(g.spread / float(std::max<size_t>(luma.size(), 1)));
        return g;
    };
    std::array<std::array<Grey, 2>, 2> seen{};  // [off, on][Blue, Red]
    for (int on = 0; on < 2; ++on) {
        store->SetInt(ProjectName::GameSaveData::CONFIG_COLOUR_MARKS_KEY, on);
        // The gauge must pick up the stored setting within this one frame; the next frame is then
        // drawn with it before the pixels are read.
        world->Frame();
        EXPECT_EQ(gauge->MarksShown(), on != 0);
        world->Frame();
        const std::vector<uint8_t> px = renderer->ReadPixels();
        // Stops the test before the sampling indexes into a buffer of another size.
        ASSERT_EQ(px.size(), size_t(W * H * 4));
        seen[size_t(on)] = {look(px, 0), look(px, 1)};
    }
    SCOPED_TRACE(::testing::Message() << "off: Blue " << seen[0][0].mean << " +- " << seen[0][0].spread << ", Red "
                                      << seen[0][1].mean << " +- " << seen[0][1].spread << "; on: Blue "
                                      << seen[1][0].mean << " +- " << seen[1][0].spread << ", Red " << seen[1][1].mean
                                      << " +- " << seen[1][1].spread);
    EXPECT_LT(seen[0][0].spread, 6.0f);
    EXPECT_LT(seen[0][1].spread, 6.0f);
    EXPECT_LT(std::abs(seen[0][0].mean - seen[0][1].mean), 25.0f);
    EXPECT_GT(seen[1][0].spread, 20.0f);
    EXPECT_GT(seen[1][1].spread, 20.0f);
    // Signed, unlike the comparison with the marks off: Blue has to be the lighter one.
    EXPECT_GT(seen[1][0].mean - seen[1][1].mean, 40.0f) << "Blue's pale stripes over Red's dark rings";
}

}  // namespace
}  // namespace beyond
