// The frame: gathering, the shadow map, the opaque and transparent passes.
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <tuple>

namespace ff {

// Draws a frame from the registered components: RenderFrame lets them fill the queue, then
// drawScene turns the queue into instance batches, has drawShadowMap render the casters, and draws
// the opaque and transparent passes. PrepareMesh must succeed for a mesh before PointInstances or
// a draw touches its GPU copy, so drawScene calls it while sorting the queue and leaves out empty
// meshes. The shadow and colour passes read ranges of one instance buffer, which is filled once
// before either starts. The 2D pass follows on the same target, and the result is then resolved
// for showing and screenshots.
bool PrepareMesh(Renderer::Impl& m, const Mesh& mesh) {
    if (mesh.indices().empty()) return false;
    auto& gpu = mesh.gpu();
    if (gpu && gpu->owner == m.serial && gpu->version == mesh.version()) return true;
    // A new version of the mesh refills the existing buffers; only a missing copy or one from
    // another renderer gets new GL objects.
    if (!gpu || gpu->owner != m.serial) {
        gpu = std::make_shared<Mesh::GpuCopy>();
        gpu->garbage = m.garbage;
        gpu->owner = m.serial;
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
    }
    // The vertex array must be bound first, because it records the attribute layout and the index
    // buffer bound below.
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(MeshVertex)), mesh.vertices().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(ATTR_NORMAL);
    glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(),
                 GL_STATIC_DRAW);
    // instance attributes come from the shared instance buffer; their offsets are set per batch
    for (unsigned int c = 0; c < 5; ++c) {
        // Divisor 1 advances these attributes once per instance instead of per vertex.
        // PointInstances fills the same five slots, so ATTR_INSTANCE_COLOR has to follow directly
        // after the four matrix columns.
        glEnableVertexAttribArray(ATTR_MODEL0 + c);
        glVertexAttribDivisor(ATTR_MODEL0 + c, 1);
    }
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    gpu->version = mesh.version();
    gpu->indexCount = int(mesh.indices().size());
    return true;
}

namespace {

const Material& Mat(const Renderer::Impl& m, const Material* material) {
    return material ? *material : m.defaultMaterial;
}

// Selects where a batch starts by moving the attribute offsets, as the instanced draw call used
// here takes no first instance. With 64 bytes of matrix and 16 of colour, instance 3 starts at
// byte 240. The mesh's vertex array is left bound for the draw that must follow, and the offsets
// stay in it until the next call for that mesh.
void PointInstances(Renderer::Impl& m, const Mesh& mesh, uint32_t firstInstance) {
    glBindVertexArray(mesh.gpu()->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    const size_t base = size_t(firstInstance) * sizeof(InstanceData);
    for (unsigned int c = 0; c < 4; ++c)
        glVertexAttribPointer(ATTR_MODEL0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + sizeof(Vec4) * c));
    glVertexAttribPointer(ATTR_INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

}  // namespace

void Renderer::RenderFrame() {
    Impl& m = *m_impl;
    const auto frameStart = std::chrono::steady_clock::now();
    m_stats = {};
    collectGarbage();
    // Without a target the 2D submissions are still dropped, or they would pile up until a frame
    // succeeds. The frame size and the ready flag keep their earlier values.
    if (!ensureFramebuffers()) {
        m.ui.clear();
        m.uiVertices.clear();
        return;
    }
    m_frameWidth = m.fbWidth;
    m_frameHeight = m.fbHeight;

    Camera* camera = mainCamera();
    Light* light = nullptr;
    // The first enabled light on the list lights the whole scene; the others are ignored.
    for (Light* l : m_lights)
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }

    const auto buildStart = std::chrono::steady_clock::now();
    m.queue.Clear();
    // Without a camera the queue stays empty and the 3D passes are skipped, but the target is
    // cleared to black and the 2D pass still runs.
    if (camera) {
        m.queue.cameraPosition = camera->transform().position();
        m.queue.cameraRotation = camera->transform().rotation();
        // Gather must not enable or disable renderers; the list is walked as it stands
        for (RenderComponent* c : m_components) {
            if (!c->isActiveAndEnabled()) continue;
            c->Gather(m.queue);
            ++m_stats.objects;
        }
    }
    m_stats.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count();

    glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
    glViewport(0, 0, m.fbWidth, m.fbHeight);
    const Color clear = camera ? camera->clearColor() : Color(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // Clearing depth obeys the depth mask, and draw2D left it off in the previous frame; without
    // this line the old depth would remain.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) drawScene(camera, light);

    glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
    glViewport(0, 0, m.fbWidth, m.fbHeight);
    draw2D();
    // Clearing keeps the vectors' capacity for the next frame and lets go of the textures the
    // submissions held.
    m.ui.clear();
    m.uiVertices.clear();
    m.uiOrder = 0;

    // With a separate scene buffer, the finished picture, 2D included, is copied into the buffer
    // that is shown and read. When both are the same object there is nothing to copy.
    if (m.sceneFbo != m.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolveFbo);
        glBlitFramebuffer(0, 0, m.fbWidth, m.fbHeight, 0, 0, m.fbWidth, m.fbHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.frameReady = true;
    m_stats.frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    m_stats.drawCalls = m_stats.shadowDrawCalls + m_stats.sceneDrawCalls + m_stats.uiDrawCalls;
}

// Needs the queue filled and the scene target bound and cleared by RenderFrame. All batching comes
// first, then one instance upload, the shadow map, and the two colour passes; the build time
// measured here is added to that of the gathering.
void Renderer::drawScene(const Camera* camera, const Light* light) {
    Impl& m = *m_impl;
    RenderQueue& q = m.queue;
    const float aspect = float(m.fbWidth) / float(m.fbHeight);
    const Mat4 view = camera->viewMatrix();
    const Mat4 viewProj = camera->projectionMatrix(aspect) * view;
    const Vec3 camPos = q.cameraPosition;
    const RenderSettings& settings = m_world.renderSettings();
    // A negative distance becomes 0, which turns shadows off below.
    const float shadowDistance = std::max(0.0f, settings.shadowDistance);
    const auto batchStart = std::chrono::steady_clock::now();

    // --- opaque batches ---------------------------------------------------------------------------------
    m.instances.clear();
    m.opaqueBatches.clear();
    m.sortKeys.clear();
    std::vector<uint32_t>& transparentMeshes = m.transparentScratch;
    transparentMeshes.clear();
    for (uint32_t i = 0; i < q.meshes.size(); ++i) {
        const RenderQueue::MeshItem& item = q.meshes[i];
        // Skipping a mesh here keeps it out of every later list, so the draws can use its GPU copy
        // without a null check.
        if (!PrepareMesh(m, *item.mesh)) continue;
        const Material& mat = Mat(m, item.material);
        // Transparent meshes are kept by queue index, since they have to be drawn by distance
        // rather than grouped by look.
        if (mat.transparent()) {
            transparentMeshes.push_back(i);
            continue;
        }
        m.sortKeys.push_back({mat.unlit(), mat.texture().get(), item.mesh, mat.textureOffset(), mat.textureScale(),
                              item.receiveShadows, item.castShadows, i});
    }
    std::sort(m.sortKeys.begin(), m.sortKeys.end());
    for (size_t i = 0; i < m.sortKeys.size();) {
        const BatchSortKey& key = m.sortKeys[i];
        const RenderQueue::MeshItem& head = q.meshes[key.item];
        // The batch borrows its first item's material. That holds for the whole batch because the
        // key covers the flags, texture, scale and offset that drawBatch reads, while the colour
        // goes into each instance.
        InstanceBatch batch{head.mesh, &Mat(m, head.material), uint32_t(m.instances.size()), 0, head.receiveShadows, 0};
        // Equal looks are adjacent after the sort, with casters last. Five such items of which
        // three cast give one batch of 5 instances with casters = 3.
        for (; i < m.sortKeys.size() && m.sortKeys[i].drawn() == key.drawn(); ++i) {
            const RenderQueue::MeshItem& item = q.meshes[m.sortKeys[i].item];
            m.instances.push_back({item.model, Mat(m, item.material).color()});
            ++batch.instanceCount;
            batch.casters += item.castShadows ? 1 : 0;
        }
        m.opaqueBatches.push_back(batch);
    }
    // transparent meshes: one instance each, drawn in the back-to-front pass
    const auto firstTransparent = uint32_t(m.instances.size());
    for (uint32_t i : transparentMeshes) m.instances.push_back({q.meshes[i].model, Mat(m, q.meshes[i].material).color()});

    // --- shadow casters: the opaque batches that cast, and each transparent caster -------------------------
    // (the depth map is the nearest of all it is drawn with, whatever their order or grouping)
    m.shadowBatches.clear();
    const bool shadows = light && light->shadows() && shadowDistance > 0.0f;
    if (shadows) {
        // Only the tail of a batch casts: with 5 instances from 10 and 3 casters, the shadow batch
        // covers 3 instances from 12. The depth pass reads no material, so it is null.
        for (const InstanceBatch& b : m.opaqueBatches) {
            if (b.casters)
                m.shadowBatches.push_back({b.mesh, nullptr, b.firstInstance + b.instanceCount - b.casters, b.casters,
                                           false, b.casters});
        }
        for (uint32_t k = 0; k < transparentMeshes.size(); ++k) {
            const RenderQueue::MeshItem& item = q.meshes[transparentMeshes[k]];
            if (item.castShadows) m.shadowBatches.push_back({item.mesh, nullptr, firstTransparent + k, 1, false, 1});
        }
    }

    m_stats.buildMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - batchStart).count();
    if (!m.instances.empty())
        UploadStream(m.instanceVbo, m.instanceCapacity, m.instances.data(), m.instances.size() * sizeof(InstanceData));

    Mat4 lightViewProj(1.0f);
    bool shadowMapDrawn = false;
    if (shadows && !m.shadowBatches.empty()) {
        drawShadowMap(*light, *camera, aspect, shadowDistance, lightViewProj);
        shadowMapDrawn = true;
        // The shadow pass leaves its own frame buffer and viewport set, so both go back to the
        // scene's before any colour is drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
        glViewport(0, 0, m.fbWidth, m.fbHeight);
    }

    // --- lit program state --------------------------------------------------------------------------------
    const LitProgram& lit = m.programs.lit;
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    // Without a light the direction is a placeholder pointing down; colour and intensity are zero,
    // which leaves the ambient terms.
    const Vec3 lightDir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color() : Color(0, 0, 0);
    const float li = light ? light->intensity() : 0.0f;
    glUniform3f(lit.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(lit.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(lit.sky, settings.ambientSky.r, settings.ambientSky.g, settings.ambientSky.b);
    glUniform3f(lit.ground, settings.ambientGround.r, settings.ambientGround.g, settings.ambientGround.b);
    glUniform1f(lit.shadowStrength, light ? std::clamp(light->shadowStrength(), 0.0f, 1.0f) : 0.0f);
    glUniform3f(lit.cameraPos, camPos.x, camPos.y, camPos.z);
    // The range starts at 85 percent of the shadow distance: a distance of 100 gives 85 and 100.
    glUniform2f(lit.shadowRange, shadowDistance * 0.85f, shadowDistance);
    glUniform1f(lit.shadowTexel, 1.0f / float(m.shadowSize));
    glActiveTexture(GL_TEXTURE1);
    // The shadow map sits on unit 1 for the whole pass. Unit 0 must be active again afterwards,
    // because bindTexture and PrepareTexture bind to whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, shadowMapDrawn ? m.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);

    // the state of the last draw: a batch sets only what differs from it
    constexpr float UNSET = std::numeric_limits<float>::quiet_NaN();  // equal to nothing
    // Flags are not negative, so -1 makes the first batch set them.
    int boundFlags = -1;
    Vec4 boundST(UNSET);
    unsigned int boundTexture = ~0u;
    auto bindTexture = [&](const Texture* texture) {
        // PrepareTexture may bind a texture to upload its rows, but it is the one whose id it
        // returns, so the remembered binding stays true.
        const unsigned int id = PrepareTexture(m, texture).id();
        if (id != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, id);
            boundTexture = id;
        }
    };
    // Draws opaque batches and single transparent meshes alike; the lit program must be current.
    // The remembered flags and scale survive a switch to the stream program and back, since
    // uniforms belong to their program.
    auto drawBatch = [&](const InstanceBatch& b) {
        const Material& mat = *b.material;
        int flags = 0;
        if (mat.unlit()) flags |= LIT_UNLIT;
        if (b.receiveShadows) flags |= LIT_RECEIVE_SHADOWS;
        // Set only when a map was drawn this frame, so an old map or matrix is not used.
        if (shadowMapDrawn) flags |= LIT_SHADOWS_ON;
        if (flags != boundFlags) {
            glUniform1i(lit.flags, flags);
            boundFlags = flags;
        }
        const Vec2 s = mat.textureScale(), o = mat.textureOffset();
        if (const Vec4 st(s, o); st != boundST) {
            glUniform4f(lit.texST, st.x, st.y, st.z, st.w);
            boundST = st;
        }
        bindTexture(mat.texture().get());
        PointInstances(m, *b.mesh, b.firstInstance);
        // The null pointer is an offset of 0 into the index buffer recorded in the mesh's vertex
        // array.
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++m_stats.sceneDrawCalls;
        m_stats.triangles += int(b.mesh->triangleCount() * b.instanceCount);
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // toy pieces are thin in places; drawing both sides keeps them whole
    for (const InstanceBatch& b : m.opaqueBatches) drawBatch(b);

    // --- transparent: meshes and streamed triangles together, far to near -----------------------------------
    std::vector<FarItem>& far = m.farScratch;
    far.clear();
    for (uint32_t k = 0; k < transparentMeshes.size(); ++k) {
        // The fourth column is the model's origin, which stands for the whole mesh in the ordering
        // even if its geometry lies off to one side.
        const Vec3 centre(q.meshes[transparentMeshes[k]].model[3]);
        // Squared distances sort the same as real ones and save the root: 3 and 4 become 9 and 16.
        far.push_back({glm::dot(centre - camPos, centre - camPos), true, k, uint32_t(far.size()), 0});
    }
    for (uint32_t k = 0; k < q.triangles.size(); ++k) {
        const Vec3 c = q.triangles[k].center;
        far.push_back({glm::dot(c - camPos, c - camPos), false, k, uint32_t(far.size()), 0});
    }
    // The opaque pass left depth writes on and blending off, which is also the state at the end of
    // this method.
    if (far.empty()) return;
    // ties keep the order they came in (a stable sort would ask the heap for a buffer each frame)
    std::sort(far.begin(), far.end(), [](const FarItem& a, const FarItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    // The streamed triangles go up in the order they are drawn, so neighbours in that order that look the
    // same are one draw: the same triangles in the same order, blended as they would be one by one.
    m.farVertices.clear();
    for (FarItem& f : far) {
        if (f.mesh) continue;
        const RenderQueue::TriangleItem& t = q.triangles[f.index];
        // Known only after the sort, as it is the position in the reordered vertex list; meshes
        // keep 0.
        f.first = uint32_t(m.farVertices.size());
        const auto from = q.triangleVertices.begin() + std::ptrdiff_t(t.first);
        m.farVertices.insert(m.farVertices.end(), from, from + std::ptrdiff_t(t.count));
    }
    if (!m.farVertices.empty())
        UploadStream(m.streamVbo, m.streamCapacity, m.farVertices.data(), m.farVertices.size() * sizeof(WorldVertex));
    // what a streamed triangle is drawn with, beyond its vertices
    struct StreamLook {
        const Texture* texture;
        bool additive;
        Vec4 st;
        Color tint;
        bool operator==(const StreamLook&) const = default;
    };
    // A triangle's own texture wins over its material's, and either of the two can ask for
    // additive blending. Scale, offset and tint come from the material, or from the default one
    // when it has none.
    auto lookOf = [&](const RenderQueue::TriangleItem& t) {
        const Material& mat = Mat(m, t.material);
        return StreamLook{t.texture ? t.texture : mat.texture().get(),
                          t.additive || mat.blend() == Material::Blend::Additive,
                          Vec4(mat.textureScale(), mat.textureOffset()), mat.color()};
    };

    glEnable(GL_BLEND);
    // Depth is still tested, so opaque objects hide what lies behind them, but transparent
    // surfaces do not write depth and so cannot cut each other out.
    glDepthMask(GL_FALSE);
    bool streamBound = false;
    int blend = -1;  // 0 alpha, 1 additive
    auto setBlend = [&](bool additive) {
        if (int(additive) == blend) return;
        // Additive adds source times alpha and keeps the target in full: 0.4 at alpha 0.5 over 0.3
        // gives 0.5.
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        blend = int(additive);
    };
    // These start unset every frame because draw2D writes its own scale, offset and tint into the
    // same program in between.
    Vec4 streamST(UNSET);
    Color streamTint(UNSET, UNSET, UNSET, UNSET);
    for (size_t i = 0; i < far.size();) {
        const FarItem& f = far[i++];
        if (f.mesh) {
            const RenderQueue::MeshItem& item = q.meshes[transparentMeshes[f.index]];
            const Material& mat = Mat(m, item.material);
            setBlend(mat.blend() == Material::Blend::Additive);
            // Only the program has to be switched back here; PointInstances binds the mesh's
            // vertex array itself.
            if (streamBound) {
                glUseProgram(lit.id);
                streamBound = false;
            }
            drawBatch({item.mesh, &mat, firstTransparent + f.index, 1, item.receiveShadows, 0});
            continue;
        }
        const StreamLook look = lookOf(q.triangles[f.index]);
        uint32_t count = q.triangles[f.index].count;
        // A run ends at a mesh or at a different look. Triangles of 6 and 3 vertices, a mesh, then
        // 6 more draw as 9 vertices from 0, the mesh, and 6 from 9, provided the first two look
        // the same.
        while (i < far.size() && !far[i].mesh && lookOf(q.triangles[far[i].index]) == look)
            count += q.triangles[far[i++].index].count;
        const StreamProgram& sp = m.programs.stream;
        if (!streamBound) {
            glUseProgram(sp.id);
            // draw2D leaves its pixel projection in this program, so the camera's matrix is set on
            // each switch to it. The vertex array is bound again too, since mesh draws replace it.
            glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glBindVertexArray(m.streamVao);
            streamBound = true;
        }
        setBlend(look.additive);
        if (look.st != streamST) {
            glUniform4f(sp.texST, look.st.x, look.st.y, look.st.z, look.st.w);
            streamST = look.st;
        }
        if (look.tint != streamTint) {
            glUniform4f(sp.tint, look.tint.r, look.tint.g, look.tint.b, look.tint.a);
            streamTint = look.tint;
        }
        bindTexture(look.texture);
        glDrawArrays(GL_TRIANGLES, GLint(f.first), GLsizei(count));
        ++m_stats.sceneDrawCalls;
        m_stats.triangles += int(count / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fits an orthographic box to the shadow batches and the view, then renders their depth into it.
// The instances must already be uploaded, and kept in memory as well, because their matrices are
// read here for the bounds. The caller gets the matrix and has to restore its own target, viewport
// and program.
void Renderer::drawShadowMap(const Light& light, const Camera& camera, float aspect, float shadowDistance,
                             Mat4& outLightViewProj) {
    Impl& m = *m_impl;
    // The texture is allocated on first use and again when the wanted size changes; its GL name
    // and the frame buffer are reused.
    if (m.shadowBuiltSize != m.shadowSize) {
        if (!m.shadowTexture) glGenTextures(1, &m.shadowTexture);
        glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m.shadowSize, m.shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a depth comparison instead of the depth, and the linear
        // filter can then soften the edge between lit and shadowed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!m.shadowFbo) glGenFramebuffers(1, &m.shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTexture, 0);
        const GLenum none = GL_NONE;
        // The frame buffer has depth only, so colour drawing and reading are switched off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        m.shadowBuiltSize = m.shadowSize;
    }

    // Light space: a rotation only, so boxes stay boxes. The map covers where the view (up to the shadow
    // distance) and the casters overlap, which keeps the texels on what can actually be shadowed.
    const Vec3 dir = glm::normalize(light.transform().forward());
    // An up vector parallel to the light would leave lookAt without a sideways axis. Within about
    // 8 degrees of vertical, Z takes over from Y.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightRot = glm::lookAtLH(Vec3(0.0f), dir, up);
    Vec3 vMin(1e30f), vMax(-1e30f);
    {
        const float nearD = camera.nearClipPlane();
        // The far end stays beyond the near one even for a tiny shadow distance. With near 0.1,
        // shadow distance 60 and far plane 500, the covered view runs from 0.1 to 60.
        const float farD = std::max(nearD + 0.01f, std::min(shadowDistance, camera.farClipPlane()));
        const float t = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        const Transform& ct = camera.transform();
        for (float d : {nearD, farD})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const Vec3 local(sx * t * aspect * d, sy * t * d, d);
                    // Dividing by the scale first cancels the camera transform's own, so a scaled
                    // camera object does not stretch the covered view.
                    const Vec3 p = Vec3(lightRot * Vec4(ct.TransformPoint(local / ct.lossyScale()), 1.0f));
                    vMin = glm::min(vMin, p);
                    vMax = glm::max(vMax, p);
                }
    }
    Vec3 cMin(1e30f), cMax(-1e30f);
    const RenderQueue& q = m.queue;
    for (const InstanceBatch& b : m.shadowBatches) {
        const Vec3 lo = b.mesh->boundsMin(), hi = b.mesh->boundsMax();
        const Vec4 centre((lo + hi) * 0.5f, 1.0f);
        const Vec3 half = (hi - lo) * 0.5f;
        for (uint32_t k = 0; k < b.instanceCount; ++k) {
            // the light-space box round the turned box: its centre moved, its half size through |rotation|
            const Mat4 toLight = lightRot * m.instances[b.firstInstance + k].model;
            const Vec3 p(toLight * centre);
            // Each column adds its share of the half size. A unit half size turned 45 degrees
            // about z reaches 0.707 + 0.707 = 1.414 in x.
            const Vec3 reach = glm::abs(Vec3(toLight[0])) * half.x + glm::abs(Vec3(toLight[1])) * half.y +
                               glm::abs(Vec3(toLight[2])) * half.z;
            cMin = glm::min(cMin, p - reach);
            cMax = glm::max(cMax, p + reach);
        }
    }
    (void)q;
    // The overlap is taken across the light only; depth along the light is handled separately,
    // because a caster outside the view can still throw a shadow into it.
    Vec2 lo(std::max(vMin.x, cMin.x), std::max(vMin.y, cMin.y));
    Vec2 hi(std::min(vMax.x, cMax.x), std::min(vMax.y, cMax.y));
    if (hi.x <= lo.x || hi.y <= lo.y) {  // nothing casts into view: a harmless empty map
        lo = Vec2(vMin);
        hi = Vec2(vMax);
    }
    // square extent on a coarse step, corner on the texel grid: the map does not swim as things move
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // Rounds up to an even number with a little slack, so small changes mostly keep the same size:
    // 13.3 gives 14, while exactly 14 gives 16.
    extent = std::ceil(extent / 2.0f + 0.01f) * 2.0f;
    const float texel = extent / float(m.shadowSize);
    const Vec2 centre = (lo + hi) * 0.5f;
    Vec2 start = centre - Vec2(extent * 0.5f);
    // At extent 16 and 2048 texels a texel is 0.0078125 wide, so a start of 3.137 drops to 401
    // texels, 3.1328125. The map then moves by whole texels only.
    start = glm::floor(start / texel) * texel;
    // Near starts at the caster closest to the light, even one in front of the view. Far reaches
    // past both casters and view, so the surfaces that receive shadows are inside the range.
    const float zNear = cMin.z - 1.0f, zFar = std::max(cMax.z, vMax.z) + 1.0f;
    const Mat4 proj = glm::orthoLH_NO(start.x, start.x + extent, start.y, start.y + extent, zNear, zFar);
    outLightViewProj = proj * lightRot;

    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, m.shadowSize, m.shadowSize);
    // The mask must be on before the clear for it to reach the depth buffer; the clear value of 1
    // was set in RenderFrame.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that surfaces
    // do not shade themselves in stripes.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(m.programs.depth.id);
    glUniformMatrix4fv(m.programs.depth.viewProj, 1, GL_FALSE, &outLightViewProj[0][0]);
    for (const InstanceBatch& b : m.shadowBatches) {
        PointInstances(m, *b.mesh, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++m_stats.shadowDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // A uniform can only be set on the current program, hence the switch. The offset follows the
    // texel size in world units: 0.0078125 gives about 0.0117.
    glUseProgram(m.programs.lit.id);
    glUniform1f(m.programs.lit.normalOffset, texel * 1.5f);
}

}  // namespace ff
