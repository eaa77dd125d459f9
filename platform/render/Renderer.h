#pragma once
// The renderer: each frame it draws the 3D scene from the main camera (shadow map, opaque pass sorted by
// material, transparent pass back to front) and then the 2D pass on top, into its own frame buffer, which it
// shows on the device at present time and keeps for screenshots.

#include "platform/render/Draw2D.h"
#include "platform/core/Result.h"
#include "platform/math/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ff {

class World;
class GraphicsDevice;
class RenderComponent;
class Camera;
class Light;

/// Figures of the last rendered frame.
struct RenderStats {
    int drawCalls = 0;        ///< every draw call of the frame, all passes
    int shadowDrawCalls = 0;  ///< of which in the shadow map
    int sceneDrawCalls = 0;   ///< of which in the opaque and transparent passes
    int uiDrawCalls = 0;      ///< of which in the 2D pass
    int triangles = 0;
    int objects = 0;          ///< render components asked for geometry
    double buildMs = 0;       ///< main-thread time spent gathering, sorting and batching (no GL)
    double frameMs = 0;       ///< main-thread time of the whole RenderFrame, GL calls included
};

class Renderer : public Draw2D {
public:
    /// Makes the renderer on the device's (current) context, provides it as World::Get<Renderer>() and
    /// World::Get<Draw2D>(), and hooks FramePhase::Render (draw the frame) and FramePhase::Present (show it).
    /// Render components already enabled in the world are picked up. A reason when the GL setup fails
    /// (shader compile, frame buffer).
    static Result<std::unique_ptr<Renderer>> Create(World& world, GraphicsDevice& device);
    /// Wall seconds this process has spent so far in the GL driver compiling and linking the renderer's
    /// programs (the compile, link and status calls), for start-up figures that leave the driver out.
    static double shaderBuildSeconds();
    /// Withdraws the services; the hooks find no renderer from then on and do nothing. Destroy the renderer
    /// before its world (it refers to the world); components still on its lists are let go.
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- Draw2D ------------------------------------------------------------------------------------
    int screenWidth() const override;
    int screenHeight() const override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint8_t> rgba) override;
    Texture& whiteTexture() override;
    FontAtlas& Font(float pixelSize) override;
    void SubmitTriangles(Texture& texture, std::span<const Vertex2D> vertices, int sortKey = 0) override;

    /// A soft round white dot fading to transparent at its rim: the picture of particles without a texture.
    Texture& softDotTexture();

    // --- frame ---------------------------------------------------------------------------------------
    /// Draws the frame now (the Render hook calls this): gathers the render components, shadow map, 3D
    /// passes, 2D pass. Clears the 2D submissions.
    void RenderFrame();
    /// Shows the last rendered frame on the device (the Present hook calls this).
    void Present();

    /// The last rendered frame as RGBA8, top row first (frameWidth() * frameHeight() * 4 bytes). Empty before
    /// the first frame.
    std::vector<uint8_t> ReadPixels();
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }
    /// Writes the last rendered frame as a PNG. A reason when there is no frame yet or the file cannot be
    /// written.
    Result<void> SaveScreenshotPNG(const std::string& path);

    const RenderStats& lastFrameStats() const { return m_stats; }

    // --- settings ------------------------------------------------------------------------------------
    // Shadow distance and ambient light are the scene's: World::renderSettings().
    /// Shadow map size in texels per side (power of two, 256..4096).
    void SetShadowMapSize(int texels);
    /// Multisampling of the frame buffer (0 or 1 off; 2, 4). Takes effect on the next frame.
    void SetMultisample(int samples);

    // --- registration (render components, cameras and lights call these) ------------------------------
    void Register(RenderComponent& component);
    void Unregister(RenderComponent& component);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    /// The camera the renderer draws with this frame (see Camera::Main).
    Camera* mainCamera() const;

    struct Impl;

private:
    Renderer(World& world, GraphicsDevice& device);
    bool ensureFramebuffers();
    void releaseFramebuffers();
    void collectGarbage();
    void drawShadowMap(const Light& light, const Camera& camera, float aspect, float shadowDistance,
                       Mat4& outLightViewProj);
    void drawScene(const Camera* camera, const Light* light);
    void draw2D();

    World& m_world;
    GraphicsDevice& m_device;
    std::unique_ptr<Impl> m_impl;
    std::vector<RenderComponent*> m_components;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    RenderStats m_stats;
    int m_frameWidth = 0, m_frameHeight = 0;
};

}  // namespace ff
