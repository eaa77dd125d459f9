#pragma once
// Covers and uncovers the whole screen with one coloured overlay on the system canvas, on real time.
// A fade out goes from transparent to opaque (the scene disappears), a fade in from opaque to transparent.

#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

namespace ff {
class Image;
class World;
}  // namespace ff

namespace BaseSystem {

class FadeManager : public ff::Component, public SceneSingleton<FadeManager> {
public:
    static constexpr float DEFAULT_FADE_TIME = 0.5f;
    const ff::Color DEFAULT_FADE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};

    ~FadeManager() override;

    /// Makes the "FadeManager" object when there is none; returns the manager. Needs the system canvas
    /// (the system manager makes it first); without one the overlay is a root object and draws nothing.
    static FadeManager* Create(ff::World& world);
    static FadeManager* instance() { return Instance(); }

    /// The overlay's colour (DEFAULT_FADE_COLOR when there is no overlay).
    ff::Color fadeColor() const;
    /// Sets red, green and blue; the overlay keeps its own alpha.
    void SetFadeColor(ff::Color color);

    /// Stops the running fade and fades the overlay from opaque to transparent over `time` real seconds;
    /// a time of 0 ends within the call. The overlay is disabled at the end.
    void FadeIn(float time = DEFAULT_FADE_TIME);
    void FadeIn(ff::Color color, float time = DEFAULT_FADE_TIME);
    /// Stops the running fade and fades from transparent to opaque; the overlay stays shown at the end.
    void FadeOut(float time = DEFAULT_FADE_TIME);
    void FadeOut(ff::Color color, float time = DEFAULT_FADE_TIME);
    /// Routines doing FadeIn / FadeOut and ending in the first step that finds no fade running.
    ff::Routine Co_FadeIn(float time = DEFAULT_FADE_TIME);
    ff::Routine Co_FadeIn(ff::Color color, float time = DEFAULT_FADE_TIME);
    ff::Routine Co_FadeOut(float time = DEFAULT_FADE_TIME);
    ff::Routine Co_FadeOut(ff::Color color, float time = DEFAULT_FADE_TIME);

    /// Stops the running fade; the overlay keeps its colour and visibility.
    void Stop();
    /// Stops the running fade; the overlay turns transparent black and is disabled.
    void Reset();
    bool IsFading() const { return m_fadeRoutine.IsRunning(); }
    /// The overlay's alpha is above 0.
    bool IsDisp() const { return fadeColor().a > 0.0f; }

    /// The overlay image (for tests and tools).
    ff::Image* fadeImage() const { return m_fadeImage; }

    void Awake() override;

private:
    void stopFade();
    ff::Routine Co_Fade(float start, float end, float time);

    ff::Image* m_fadeImage = nullptr;
    ff::RoutineHandle m_fadeRoutine;

};

}  // namespace BaseSystem
