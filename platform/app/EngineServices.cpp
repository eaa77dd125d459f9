/*
 * Assembles one world and the requested services from a set of options, and takes them apart
 * again. The constructor makes the world and hands the rest to build, which goes through the
 * devices, then the services provided to the world as raw pointers, then the systems constructed
 * against it. Ownership stays with the members here, so the world's pointers hold only while those
 * members live. An early return keeps whatever was built so far, and the destructor copes with
 * that partial set because resetting an empty pointer does nothing.
 */
#include "platform/app/EngineServices.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/app/Session.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/RandomStreams.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/services/Vibration.h"
#include "platform/ui/UiSystem.h"

namespace ff {

EngineServices::EngineServices(const ServiceOptions& options) : m_world(std::make_unique<World>()) {
    // A constructor has no return value, so the failure's text goes into m_error, and ok() reads
    // an empty text as success.
    if (Result<void> built = build(options); !built) m_error = built.error();
}

EngineServices::~EngineServices() {
    // the renderer unhooks itself from the world and its components; the world's components then go
    // before the other services they registered with
    m_renderer.reset();
    m_input.reset();
    m_animation.reset();
    m_world.reset();
    // Declared after the world, the physics would go before it if left to the members'
    // reverse-order destruction, so this reset has to follow the world's.
    m_physics.reset();
    m_graphics.reset();
    m_audio.reset();
    m_screen.reset();
}

Result<void> EngineServices::build(const ServiceOptions& o) {
    // the devices first: a run that cannot have them stops before the world has anything to do
    if (o.audio) {
        Result<std::unique_ptr<AudioDevice>> audio = AudioDevice::Open(*o.audio);
        if (!audio && !o.audioOptional) return audio.failure();
        // With audioOptional set, a failed open becomes a null m_audio here, and the Install step
        // further down is skipped.
        m_audio = std::move(audio).valueOr(nullptr);
    }
    if (o.screen) {
        m_screen = std::make_unique<Screen>();
        m_screen->SetSize(o.screenWidth, o.screenHeight);
    }
    if (o.video != VideoMode::None) {
        GraphicsConfig config;
        config.mode = o.video == VideoMode::Window ? GraphicsConfig::Mode::Window : GraphicsConfig::Mode::Offscreen;
        config.width = o.screenWidth;
        config.height = o.screenHeight;
        Result<std::unique_ptr<GraphicsDevice>> graphics = CreateGraphicsDevice(config);
        if (!graphics) return graphics.failure();
        m_graphics = std::move(*graphics);
        if (m_screen) {
            // The requested size, 540 x 960 by default, gives way to the device's own pixel size.
            m_screen->SetSize(m_graphics->pixelWidth(), m_graphics->pixelHeight());
            if (o.video == VideoMode::Window) m_screen->SetDpi(Screen::QueryDisplayDpi().value_or(Screen::DEFAULT_DPI));
        }
    }
    if (m_screen) {
        m_screen->SetSafeAreaOverride(o.safeArea);
        if (!o.language.empty()) m_screen->SetSystemLanguage(o.language);
    }

    World& world = *m_world;
    world.time().SetFixedStep(o.fixedStep);
    if (m_screen) world.Provide<Screen>(m_screen.get());
    if (o.session) {
        m_session = std::make_unique<Session>(*o.session);
        world.Provide<Session>(m_session.get());
    }
    if (o.dataFolder) {
        m_dataFolder = *o.dataFolder;
        // The world gets the address of the value inside the optional, so m_dataFolder must not be
        // emptied while the world lives.
        world.Provide<DataFolder>(&*m_dataFolder);
        if (o.analytics) {
            m_analytics = std::make_unique<Analytics>(*m_dataFolder);
            world.Provide<Analytics>(m_analytics.get());
        }
    }
    if (o.storeReview) {
        m_storeReview = std::make_unique<StoreReview>();
        world.Provide<StoreReview>(m_storeReview.get());
    }
    if (o.vibration) {
        m_vibration = std::make_unique<Vibration>();
        world.Provide<Vibration>(m_vibration.get());
    }
    // an unseeded run draws its seed from the clock here, once; the recording keeps it for a replay
    if (o.random) world.randomStreams().Seed(o.seed ? *o.seed : ClockSeed());
    if (o.resources) {
        m_resources = std::make_unique<Resources>();
        world.Provide<Resources>(m_resources.get());
    }
    if (o.targetFrameRate > 0) world.time().SetTargetFrameRate(o.targetFrameRate);

    // the systems, in the order their hooks run within a phase
    if (m_audio) m_audio->Install(world);
    // Input asked for without a screen is left out with no error, and input() then returns null.
    if (o.input && m_screen) m_input = std::make_unique<Input>(world, *m_screen);
    if (o.animation) {
        m_animation = std::make_unique<AnimationSystem>(world);
        // Once a graphics device exists, skipUndrawnPoses has no effect.
        if (o.skipUndrawnPoses && !m_graphics) m_animation->SetDrawing(false);
    }
    if (o.physics) m_physics = std::make_unique<PhysicsWorld>(world);
    if (m_graphics) {
        Result<std::unique_ptr<Renderer>> renderer = Renderer::Create(world, *m_graphics);
        if (!renderer) return renderer.failure();
        m_renderer = std::move(*renderer);
    } else if (o.uiForScreenSize) {
        UiSystem::Install(world).SetScreenSizeOverride(Vec2(float(o.screenWidth), float(o.screenHeight)));
    }
    return Ok();
}

}  // namespace ff
