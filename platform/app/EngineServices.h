#pragma once
// The engine's services around one world, built in one order and torn down in the order the engine relies
// on. The engine builds its run with it, and so do the test worlds, benchmarks and tools, each asking for
// the services it needs: what is not asked for is not built, and the world does without it.
//
// Built: the world; the audio device, the graphics device and the screen; then the world's services
// (screen, session, data folder, analytics, store review, vibration, resources) and its random streams'
// seed; then the systems that hook into its frame (audio, input, animation, physics, renderer or the UI's
// screen size), in that order, which is the order their hooks run in within a phase.
// Torn down: the renderer, the input and the animation unhook first; then the world, so its components
// leave while the physics, the devices, the session and the resources they reach for are still there (the
// match master clears its state source from the session as it goes); then the physics, the devices and the
// screen; the other services last.

#include "platform/app/CommandLine.h"
#include "platform/storage/DataFolder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ff {

class AnimationSystem;
class Analytics;
class AudioDevice;
class GraphicsDevice;
class Input;
class PhysicsWorld;
class Renderer;
class Resources;
class Screen;
class Session;
class StoreReview;
class Vibration;
class World;

struct ServiceOptions {
    bool fixedStep = true;     ///< every frame advances exactly 1/60 s
    int targetFrameRate = 0;   ///< 0: the world's own
    /// An audio device installed in the world; `audioOptional`: one that cannot open (a loopback without
    /// OpenAL's extension) leaves the world silent instead of failing the build.
    std::optional<AudioMode> audio;
    bool audioOptional = false;
    /// Window or offscreen: a graphics device (the screen takes its pixel size) and the renderer.
    VideoMode video = VideoMode::None;
    /// The screen touches and the UI are measured on, `screenWidth` x `screenHeight` until a graphics device
    /// gives its own size; `language` is the system language it reports (empty: from the environment).
    bool screen = false;
    int screenWidth = 540;
    int screenHeight = 960;
    std::string language;
    std::optional<Rect> safeArea;
    /// The run's bookkeeping, with these launch options.
    std::optional<LaunchOptions> session;
    /// The persistent data folder, and the services that write there.
    std::optional<DataFolder> dataFolder;
    bool analytics = false;
    bool storeReview = false;
    bool vibration = false;
    /// The world's random streams forked from `seed`, or from a seed the clock gives without one; not asked
    /// for, they stay forked from 0.
    bool random = false;
    std::optional<uint64_t> seed;
    bool resources = false;
    bool input = false;  ///< needs the screen
    bool animation = false;
    /// With no graphics device the animation skips the posing nobody would see (as the game's own runs do);
    /// off, it poses every frame as a drawn run does.
    bool skipUndrawnPoses = false;
    bool physics = false;
    /// Without a renderer: the UI lays out for the screen size, so touches meet the same rectangles.
    bool uiForScreenSize = false;
};

class EngineServices {
public:
    /// Builds what `options` asks for. The world is always made; a device that cannot open stops the build
    /// there with `error()` set (the world is left without the services after it).
    explicit EngineServices(const ServiceOptions& options);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    World& world() { return *m_world; }
    const World& world() const { return *m_world; }
    // null when not asked for (or not built)
    Screen* screen() { return m_screen.get(); }
    Session* session() { return m_session.get(); }
    DataFolder* dataFolder() { return m_dataFolder ? &*m_dataFolder : nullptr; }
    Analytics* analytics() { return m_analytics.get(); }
    StoreReview* storeReview() { return m_storeReview.get(); }
    Vibration* vibration() { return m_vibration.get(); }
    Resources* resources() { return m_resources.get(); }
    AudioDevice* audio() { return m_audio.get(); }
    GraphicsDevice* graphics() { return m_graphics.get(); }
    Input* input() { return m_input.get(); }
    AnimationSystem* animation() { return m_animation.get(); }
    PhysicsWorld* physics() { return m_physics.get(); }
    Renderer* renderer() { return m_renderer.get(); }

private:
    Result<void> build(const ServiceOptions& o);

    std::string m_error;
    // what outlives the world, in the reverse of the order it goes
    std::optional<DataFolder> m_dataFolder;
    std::unique_ptr<Analytics> m_analytics;
    std::unique_ptr<StoreReview> m_storeReview;
    std::unique_ptr<Vibration> m_vibration;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<Session> m_session;
    // what the destructor takes down one by one
    std::unique_ptr<AudioDevice> m_audio;
    std::unique_ptr<GraphicsDevice> m_graphics;
    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<World> m_world;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace ff
