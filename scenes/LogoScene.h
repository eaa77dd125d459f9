#pragma once
// The scene that opens the app: its logo images fade in over a second, stay three, fade out over one, and
// then the match scene is loaded. A touch does not skip it.

#include "framework/SceneNames.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string_view>
#include <vector>

namespace ff {
class Image;
class World;
}  // namespace ff

namespace Logo {

class LogoScene : public ff::Component {
public:
    static constexpr float FADE_TIME = 1.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr std::string_view NEXT_SCENE_NAME = ProjectName::SceneNames::MATCH;
    /// The name the scene is registered under.
    static constexpr std::string_view SCENE_NAME = ProjectName::SceneNames::LOGO;

    /// The logo images (scene data); set before the component wakes. May be empty.
    std::vector<ff::Image*> m_images;

    /// Every image keeps its red, green and blue and takes this alpha.
    void SetImagesAlpha(float alpha);
    /// Fades all images together from startAlpha to endAlpha over `span` seconds of scaled game time.
    ff::Routine CoFadeImages(float startAlpha, float endAlpha, float span);

    /// Hides the images before the first drawn frame.
    void Awake() override;
    /// Starts the scene's main routine.
    void Start() override;

private:
    ff::Routine CoMain();
};

/// Builds the logo scene: a canvas with the background, the emblem and the wordmark, and the LogoScene.
void BuildLogoScene(ff::World& world);

}  // namespace Logo
