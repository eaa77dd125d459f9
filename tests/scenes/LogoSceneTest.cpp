// The logo scene: the alpha sequence of its images, the load of the match scene, and the logo pictures.
#include "scenes/LogoArt.h"
#include "scenes/LogoScene.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <vector>

using Logo::LogoScene;

namespace {

// Records the alpha of the first logo image at the end of every frame.
struct AlphaRecorder : ff::Component {
    // Has to be set before the first frame, since LateUpdate uses it unchecked.
    ff::Image* image = nullptr;
    std::vector<float> alphas;
    void LateUpdate() override { alphas.push_back(image->color().a); }
};

// A world at a fixed step with the real logo scene and a small match scene, which only counts its
// loads, notes the frame and makes one object.
class LogoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.time().SetFixedStep(true);
        world.RegisterScene(std::string(LogoScene::SCENE_NAME), &Logo::BuildLogoScene);
        world.RegisterScene("Flankfall", [this](ff::World& w) {
            ++matchLoads;
            loadFrame = w.time().frameCount();
            w.CreateObject("Match");
        });
    }
    ff::World world;
    int matchLoads = 0;
    uint64_t loadFrame = 0;
};

}  // namespace

TEST_F(LogoFixture, FadesInHoldsFadesOutThenLoadsTheMatch) {
    ASSERT_TRUE(world.LoadSceneNow("Logo"));
    LogoScene* scene = world.FindObjectOfType<LogoScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->m_images.size(), 2u);
    for (ff::Image* image : scene->m_images) EXPECT_EQ(image->color().a, 0.0f) << "hidden before the first frame";

    ff::GameObject& recorder = world.CreateObject("Recorder");
    world.DontDestroyOnLoad(recorder);  // it has to outlive the logo scene to be read afterwards
    AlphaRecorder& rec = recorder.AddComponent<AlphaRecorder>();
    rec.image = scene->m_images[0];
    // The loop has to stop at the load: the recorder lives on, but its image belongs to the logo
    // scene. The limit of 400 frames turns a load that never comes into a failure instead of a
    // hang.
    for (int i = 0; i < 400 && matchLoads == 0; ++i) world.Frame();
    ASSERT_EQ(matchLoads, 1);
    EXPECT_EQ(world.sceneName(), "Flankfall");
    EXPECT_EQ(world.Find("LogoCanvas"), nullptr) << "nothing of the logo scene survives";

    const std::vector<float>& a = rec.alphas;
    ASSERT_GT(a.size(), 120u);
    // fade in: 0, 1/60, 2/60 ... while t <= 1, then 1.0 in the first step past it
    for (int i = 0; i <= 59; ++i) EXPECT_NEAR(a[size_t(i)], float(i) / 60.0f, 1e-4f) << "frame " << i;
    // Entry 60 is left unchecked because sixty added float steps of 1/60 may land on either side
    // of 1. One frame later the time is past it in both cases.
    EXPECT_EQ(a[60 + 1], 1.0f);
    // about five seconds in all, plus a few frames
    EXPECT_GE(a.size(), 300u);
    // Five seconds at 60 frames each make 300, which leaves ten frames for the steps between the
    // phases.
    EXPECT_LE(a.size(), 310u);
    EXPECT_EQ(a.back(), 0.0f);
    // the fade out mirrors the fade in
    const size_t outStart = a.size() - 63;
    // A fade of one second takes about 60 frames, so 63 entries before the end the alpha has
    // hardly begun to fall.
    EXPECT_GT(a[outStart], 0.95f);
    // The tolerance is a little over one step of 1/60: alphas of 0, 1/60 and 2/60 pass while 3/60
    // does not, so the fade may end a frame sooner or later.
    EXPECT_NEAR(a[a.size() - 3], 0.0f + 1.0f / 60.0f, 0.02f);
}

TEST_F(LogoFixture, ImagesKeepTheirColoursAndAnEmptyListKeepsTheTiming) {
    ff::Image* tinted = nullptr;
    LogoScene* scene = nullptr;
    // The image list is filled after AddComponent but inside Build, and the alpha is expected to
    // be 0 when Build returns, before a frame has run.
    world.Build([&] {
        ff::GameObject& go = world.CreateObject("Tinted");
        tinted = &go.AddComponent<ff::Image>();
        tinted->SetColor(ff::Color(0.2f, 0.4f, 0.6f, 1.0f));
        scene = &world.CreateObject("Scene").AddComponent<LogoScene>();
        scene->m_images = {tinted};
    });
    EXPECT_EQ(tinted->color(), ff::Color(0.2f, 0.4f, 0.6f, 0.0f));
    // 120 frames are two seconds: the fade in of one second is over and the image is held at full
    // alpha, with red, green and blue as they were set.
    for (int i = 0; i < 120; ++i) world.Frame();
    EXPECT_EQ(tinted->color(), ff::Color(0.2f, 0.4f, 0.6f, 1.0f));

    // A second world whose logo scene gets no images: the match must load in the same 300 to 310
    // frames, so the timing may not depend on having an image to fade.
    ff::World empty;
    empty.time().SetFixedStep(true);
    int loads = 0;
    uint64_t frame = 0;
    empty.RegisterScene("Flankfall", [&](ff::World& w) {
        ++loads;
        frame = w.time().frameCount();
    });
    empty.Build([&] { empty.CreateObject("Scene").AddComponent<LogoScene>(); });
    for (int i = 0; i < 400 && loads == 0; ++i) empty.Frame();
    ASSERT_EQ(loads, 1);
    EXPECT_GE(frame, 300u);
    EXPECT_LE(frame, 310u);
}

// At half speed the five seconds need about 600 frames. After 400 only 3.3 scaled seconds have
// passed, so there is no load yet; the next 300 frames reach past the end.
TEST_F(LogoFixture, ATimeScaleStretchesTheLogo) {
    world.time().SetTimeScale(0.5f);
    ASSERT_TRUE(world.LoadSceneNow("Logo"));
    for (int i = 0; i < 400; ++i) world.Frame();
    EXPECT_EQ(matchLoads, 0);
    for (int i = 0; i < 300 && matchLoads == 0; ++i) world.Frame();
    EXPECT_EQ(matchLoads, 1);
    EXPECT_GT(loadFrame, 600u);
}

TEST(LogoArt, EmblemAndWordmarkAreDrawnInTheTeamColours) {
    const Logo::Picture emblem = Logo::LogoArt::Emblem(256);
    ASSERT_EQ(emblem.width, 256);
    ASSERT_EQ(emblem.rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(emblem.At(0, 0).a, 0) << "transparent corners";
    EXPECT_EQ(emblem.At(128, 128).a, 255) << "opaque centre";
    int blue = 0, red = 0;
    for (int y = 0; y < emblem.height; ++y) {
        for (int x = 0; x < emblem.width; ++x) {
            const auto p = emblem.At(x, y);
            // Only fully opaque pixels count, which leaves out the blended edges. The 1000 asked
            // for are about 1.5 percent of the 65536 pixels.
            if (p.a == 255 && p.b > 200 && p.r < 80) ++blue;
            if (p.a == 255 && p.r > 200 && p.b < 110 && p.g < 110) ++red;
        }
    }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(red, 1000);

    const Logo::Picture word = Logo::LogoArt::Wordmark(512);
    ASSERT_EQ(word.width, 512);
    ASSERT_GT(word.height, 40);
    ASSERT_LT(word.height, 200);
    // nine letters: walking along the middle row crosses many light strokes
    int strokes = 0;
    bool inLight = false;
    const int row = word.height / 2;
    for (int x = 0; x < word.width; ++x) {
        const auto p = word.At(x, row);
        const bool light = p.a > 200 && p.r > 200 && p.g > 200;
        // Counts the step from dark to light, so a stroke several pixels wide counts once: dark,
        // light, light, dark, light gives 2.
        if (light && !inLight) ++strokes;
        inLight = light;
    }
    EXPECT_GE(strokes, 9);
    EXPECT_EQ(word.At(0, 0).a, 0);
}
