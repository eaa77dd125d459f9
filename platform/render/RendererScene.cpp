// The frame: gathering, batching, and the opaque and transparent passes (the shadow map's in
// RendererShadowPass.cpp, the 2D pass in Renderer2D.cpp).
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

// Brings the mesh's GPU copy up to date on this renderer and returns true when there is something
// to draw. The copy hangs on the mesh itself and is tagged with the renderer's serial and the mesh
// version it was filled from. If the serial differs, new GL names are made; if only the version
// differs, the same names are refilled. PointInstances and drawBatch dereference mesh.gpu(), so a
// mesh must have passed here first.
bool PrepareMesh(Renderer::Impl& m, const Mesh& mesh) {
    if (mesh.indices().empty()) return false;
    auto& gpu = mesh.gpu();
    if (gpu && gpu->owner == m.serial && gpu->version == mesh.version()) return true;
    if (!gpu || gpu->owner != m.serial) {
        gpu = std::make_shared<Mesh::GpuCopy>();
        gpu->garbage = m.garbage;
        gpu->owner = m.serial;
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
    }
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    // glBufferData replaces the whole store, so a new version of the mesh may have more or fewer
    // vertices than the last.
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
    // The element buffer binding is recorded in the VAO, so it has to happen while the VAO is
    // bound. Draws can then bind the VAO alone and pass nullptr as the index offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(),
                 GL_STATIC_DRAW);
    // instance attributes come from the shared instance buffer; their offsets are set per batch
    for (unsigned int c = 0; c < 5; ++c) {
        // Five attributes advance once per instance: the four columns of the model matrix and the
        // colour. The loop relies on ATTR_INSTANCE_COLOR being ATTR_MODEL0 + 4.
        glEnableVertexAttribArray(ATTR_MODEL0 + c);
        glVertexAttribDivisor(ATTR_MODEL0 + c, 1);
    }
    glBindVertexArray(0);
    // Recorded after the upload, so the next call with an unchanged mesh returns early.
    gpu->version = mesh.version();
    gpu->indexCount = int(mesh.indices().size());
    return true;
}

namespace {

// Returns a reference to the material itself or to the renderer's default, not a copy, so batches
// can keep its address while the frame is drawn.
const Material& Mat(const Renderer::Impl& m, const Material* material) {
    return material ? *material : m.defaultMaterial;
}

}  // namespace

// GLES 3.0 instanced draws have no base instance, so the start of a batch goes into the attribute
// offsets instead. With 80-byte instances (a 64-byte matrix and a 16-byte colour), firstInstance 3
// puts the columns at bytes 240, 256, 272 and 288 and the colour at 304. The instance buffer must
// be bound before the pointer calls, which capture it. The VAO stays bound for the draw that
// follows.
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

void Renderer::RenderFrame() {
    Impl& m = *m_impl;
    const auto frameStart = std::chrono::steady_clock::now();
    m_stats = {};
    collectGarbage();
    if (!ensureFramebuffers()) {
        // A frame that cannot be drawn still drops its 2D submissions, or they would pile up until
        // a frame succeeds.
        m.ui.clear();
        m.uiVertices.clear();
        return;
    }
    m_frameWidth = m.fbWidth;
    m_frameHeight = m.fbHeight;

    Camera* camera = mainCamera();
    Light* light = nullptr;
    // One light feeds the scene: the first active one in list order. Further active lights have no
    // effect here.
    for (Light* l : m_lights)
        if (l->isActiveAndEnabled()) {
            light = l;
            break;
        }

    const auto buildStart = std::chrono::steady_clock::now();
    // Cleared even without a camera, so nothing gathered for an earlier frame stays in the queue.
    m.queue.Clear();
    if (camera) {
        // Set before gathering, so components find the current view in the queue. The position is
        // also what the transparent pass measures its distances from.
        m.queue.cameraPosition = camera->transform().position();
        m.queue.cameraRotation = camera->transform().rotation();
        // Gather must not enable or disable renderers; the list is walked as it stands
        for (RenderComponent* c : m_components) {
            if (!c->isActiveAndEnabled()) continue;
            c->Gather(m.queue);
            // Counts components that were asked, including those that add nothing to the queue.
            ++m_stats.objects;
        }
    }
    // First part of the figure; drawScene adds the time spent batching.
    m_stats.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count();

    glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
    glViewport(0, 0, m.fbWidth, m.fbHeight);
    const Color clear = camera ? camera->clearColor() : Color(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive
    // the clear.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) drawScene(camera, light);

    // The 2D pass goes into the same buffer as the scene, so both are resolved together below.
    glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
    glViewport(0, 0, m.fbWidth, m.fbHeight);
    draw2D();
    m.ui.clear();
    m.uiVertices.clear();
    m.uiOrder = 0;

    // The two names are equal when the scene is drawn straight into the resolve buffer, and there
    // is nothing to copy. Otherwise the blit resolves the samples; GLES requires source and
    // destination rectangles to match for that, hence the same size on both sides.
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

namespace {

// What the opaque and the transparent pass share: the view, and the lit program's state as the last draw
// left it, so a draw sets only what differs from the one before it, across both passes.
struct LitPass {
    Renderer::Impl& m;
    RenderStats& stats;
    Mat4 viewProj;
    Vec3 camPos;
    bool shadowMapDrawn;
    uint32_t firstTransparent;  // where the transparent meshes' instances start

    // The starting values below match no real state, so the first draw sends everything: NaN
    // compares unequal even to itself, and flags are not negative.
    static constexpr float UNSET = std::numeric_limits<float>::quiet_NaN();  // equal to nothing
    int boundFlags = -1;
    Vec4 boundST = Vec4(UNSET);
    unsigned int boundTexture = ~0u;

    // Compares GL names rather than Texture pointers, so different textures that PrepareTexture
    // maps to white count as one. It binds on the active unit, which UseLitProgram leaves at 0.
    // The binding belongs to the context and not to a program, so the remembered name holds across
    // switches between the lit and stream programs.
    void bindTexture(const Texture* texture) {
        const unsigned int id = PrepareTexture(m, texture).id();
        if (id != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, id);
            boundTexture = id;
        }
    }
    // The lit program must be in use, since glUniform calls act on the current program. Uniform
    // values stay with their program, so the remembered flags and scale/offset are still right
    // after stream draws in between. The material's colour is not read here because it comes from
    // the instance buffer.
    void drawBatch(const InstanceBatch& b) {
        const LitProgram& lit = m.programs.lit;
        const Material& mat = *b.material;
        int flags = 0;
        if (mat.unlit()) flags |= LIT_UNLIT;
        if (mat.rim()) flags |= LIT_RIM;
        if (b.receiveShadows) flags |= LIT_RECEIVE_SHADOWS;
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
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++stats.sceneDrawCalls;
        // A mesh of 12 triangles drawn with 50 instances adds 600.
        stats.triangles += int(b.mesh->triangleCount() * b.instanceCount);
    }
};

// The queue's meshes as draws: opaque instances sorted into batches of one look, the transparent meshes one
// instance each after them (m.transparentScratch lists them), and, with `shadows`, the casters' batches.
void BuildBatches(Renderer::Impl& m, bool shadows) {
    const RenderQueue& q = m.queue;
    m.instances.clear();
    m.opaqueBatches.clear();
    m.sortKeys.clear();
    std::vector<uint32_t>& transparentMeshes = m.transparentScratch;
    transparentMeshes.clear();
    for (uint32_t i = 0; i < q.meshes.size(); ++i) {
        const RenderQueue::MeshItem& item = q.meshes[i];
        // Meshes without indices drop out here, so every batch built below has a GPU copy to draw
        // from.
        if (!PrepareMesh(m, *item.mesh)) continue;
        const Material& mat = Mat(m, item.material);
        if (mat.transparent()) {
            transparentMeshes.push_back(i);
            continue;
        }
        m.sortKeys.push_back({mat.unlit(), mat.rim(), mat.texture().get(), item.mesh, mat.textureOffset(), mat.textureScale(),
                              item.receiveShadows, item.castShadows, i});
    }
    // Textures and meshes are ordered by address, which has no meaning beyond putting equal ones
    // side by side.
    std::sort(m.sortKeys.begin(), m.sortKeys.end());
    // The inner loop advances i over a whole run of equal looks, so the outer one has no step of
    // its own. Sorted keys A A A B give a batch of 3 instances starting at 0 and a batch of 1
    // starting at 3. The first item's material can stand for the run, as the others differ from it
    // in colour at most among the values drawn with.
    for (size_t i = 0; i < m.sortKeys.size();) {
        const BatchSortKey& key = m.sortKeys[i];
        const RenderQueue::MeshItem& head = q.meshes[key.item];
        InstanceBatch batch{head.mesh, &Mat(m, head.material), uint32_t(m.instances.size()), 0, head.receiveShadows, 0};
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
    // The k-th transparent mesh gets instance firstTransparent + k; the transparent pass relies on
    // this order to find it.
    for (uint32_t i : transparentMeshes) m.instances.push_back({q.meshes[i].model, Mat(m, q.meshes[i].material).color()});

    // shadow casters: the opaque batches that cast, and each transparent caster
    // (the depth map is the nearest of all it is drawn with, whatever their order or grouping)
    m.shadowBatches.clear();
    // The list was emptied first, so without shadows drawScene sees no casters and not last
    // frame's.
    if (!shadows) return;
    // Casters were sorted to the end of their batch, so they form one range. A batch starting at
    // 10 with 6 instances, 2 of them casters, gives a shadow batch of 2 starting at 14. The
    // material is null in shadow batches, so they must not go to drawBatch, which dereferences it.
    for (const InstanceBatch& b : m.opaqueBatches) {
        if (b.casters)
            m.shadowBatches.push_back(
                {b.mesh, nullptr, b.firstInstance + b.instanceCount - b.casters, b.casters, false, b.casters});
    }
    for (uint32_t k = 0; k < transparentMeshes.size(); ++k) {
        const RenderQueue::MeshItem& item = q.meshes[transparentMeshes[k]];
        if (item.castShadows) m.shadowBatches.push_back({item.mesh, nullptr, firstTransparent + k, 1, false, 1});
    }
}

// The lit program with the frame's view, light, ambient and shadow map.
void UseLitProgram(const LitPass& pass, const Light* light, const RenderSettings& settings, float shadowDistance,
                   const Mat4& lightViewProj) {
    const Renderer::Impl& m = pass.m;
    const LitProgram& lit = m.programs.lit;
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    // Without a light the direction is just a valid unit vector; colour and intensity are zero,
    // leaving the ambient terms.
    const Vec3 lightDir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color() : Color(0, 0, 0);
    const float li = light ? light->intensity() : 0.0f;
    glUniform3f(lit.lightDir, lightDir.x, lightDir.y, lightDir.z);
    // Intensity is multiplied in here: colour (1, 0.5, 0) at intensity 2 is sent as (2, 1, 0).
    glUniform3f(lit.lightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(lit.sky, settings.ambientSky.r, settings.ambientSky.g, settings.ambientSky.b);
    glUniform3f(lit.ground, settings.ambientGround.r, settings.ambientGround.g, settings.ambientGround.b);
    glUniform1f(lit.shadowStrength, light ? std::clamp(light->shadowStrength(), 0.0f, 1.0f) : 0.0f);
    glUniform3f(lit.cameraPos, pass.camPos.x, pass.camPos.y, pass.camPos.z);
    // Sends 85% of the shadow distance and the full distance; 40 gives 34 and 40.
    glUniform2f(lit.shadowRange, shadowDistance * 0.85f, shadowDistance);
    glUniform1f(lit.shadowTexel, 1.0f / float(m.shadowSize));
    // The shadow map sits on unit 1, or nothing does when none was drawn this frame. Unit 0 must
    // be active again afterwards, because bindTexture does not choose a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pass.shadowMapDrawn ? m.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
}

// The opaque batches, in their sorted order, with depth writes.
void DrawOpaquePass(LitPass& pass) {
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, a surface at exactly the depth already stored is drawn over it rather than
    // rejected.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // toy pieces are thin in places; drawing both sides keeps them whole
    for (const InstanceBatch& b : pass.m.opaqueBatches) pass.drawBatch(b);
}

// Transparent meshes and streamed triangles together, far to near, blended, without depth writes.
void DrawTransparentPass(LitPass& pass) {
    Renderer::Impl& m = pass.m;
    const RenderQueue& q = m.queue;
    const std::vector<uint32_t>& transparentMeshes = m.transparentScratch;
    const Vec3 camPos = pass.camPos;
    std::vector<FarItem>& far = m.farScratch;
    far.clear();
    for (uint32_t k = 0; k < transparentMeshes.size(); ++k) {
        // Column 3 of the model matrix is its translation, so a mesh is sorted by its origin and
        // not by its bounds.
        const Vec3 centre(q.meshes[transparentMeshes[k]].model[3]);
        // Squared distance sorts the same way as distance and saves the root: 3 and 4 become 9 and
        // 16.
        far.push_back({glm::dot(centre - camPos, centre - camPos), true, k, uint32_t(far.size()), 0});
    }
    for (uint32_t k = 0; k < q.triangles.size(); ++k) {
        const Vec3 c = q.triangles[k].center;
        far.push_back({glm::dot(c - camPos, c - camPos), false, k, uint32_t(far.size()), 0});
    }
    // Leaves before any state is touched, so blending stays off and depth writes stay on as the
    // opaque pass set them.
    if (far.empty()) return;
    // ties keep the order they came in (a stable sort would ask the heap for a buffer each frame)
    std::sort(far.begin(), far.end(), [](const FarItem& a, const FarItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });

    // The streamed triangles go up in the order they are drawn, so neighbours in that order that look the
    // same are one draw: the same triangles in the same order, blended as they would be one by one.
    m.farVertices.clear();
    // Meshes are skipped, so streamed triangles that are neighbours in the sorted list are also
    // neighbours in the vertex list. For items of 3 and 3 vertices, a mesh, then one of 6, the
    // starts are 0, 3 and 6, and the first two can be one draw of 6 vertices from 0.
    for (FarItem& f : far) {
        if (f.mesh) continue;
        const RenderQueue::TriangleItem& t = q.triangles[f.index];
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
    // An item's own texture wins over its material's, and either the item or the material can ask
    // for additive blending.
    auto lookOf = [&](const RenderQueue::TriangleItem& t) {
        const Material& mat = Mat(m, t.material);
        return StreamLook{t.texture ? t.texture : mat.texture().get(),
                          t.additive || mat.blend() == Material::Blend::Additive,
                          Vec4(mat.textureScale(), mat.textureOffset()), mat.color()};
    };

    glEnable(GL_BLEND);
    // The depth test stays on, so opaque surfaces still hide what is behind them, while
    // transparent ones do not cut each other out.
    glDepthMask(GL_FALSE);
    bool streamBound = false;
    int blend = -1;  // 0 alpha, 1 additive
    // Alpha has its own factors in the normal mode so that an opaque frame stays opaque: 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    auto setBlend = [&](bool additive) {
        if (int(additive) == blend) return;
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        blend = int(additive);
    };
    // Kept outside the loop because the stream program retains its uniforms while the lit program
    // draws in between.
    Vec4 streamST(LitPass::UNSET);
    Color streamTint(LitPass::UNSET, LitPass::UNSET, LitPass::UNSET, LitPass::UNSET);
    for (size_t i = 0; i < far.size();) {
        const FarItem& f = far[i++];
        if (f.mesh) {
            const RenderQueue::MeshItem& item = q.meshes[transparentMeshes[f.index]];
            const Material& mat = Mat(m, item.material);
            setBlend(mat.blend() == Material::Blend::Additive);
            // The lit program is current when the loop starts, so a switch back is needed only
            // after a stream draw. The VAO needs no care here, as PointInstances binds the mesh's
            // own.
            if (streamBound) {
                glUseProgram(m.programs.lit.id);
                streamBound = false;
            }
            // f.index counts within the transparent meshes, not within the queue, which is what
            // makes it an offset from firstTransparent.
            pass.drawBatch({item.mesh, &mat, pass.firstTransparent + f.index, 1, item.receiveShadows, 0});
            continue;
        }
        const StreamLook look = lookOf(q.triangles[f.index]);
        uint32_t count = q.triangles[f.index].count;
        // Extends the draw over the following triangles until a mesh or a different look comes up.
        // Merging past either would break the far-to-near order.
        while (i < far.size() && !far[i].mesh && lookOf(q.triangles[far[i].index]) == look)
            count += q.triangles[far[i++].index].count;
        const StreamProgram& sp = m.programs.stream;
        // A mesh draw in between changed both program and VAO, so both are set again.
        if (!streamBound) {
            glUseProgram(sp.id);
            glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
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
        pass.bindTexture(look.texture);
        glDrawArrays(GL_TRIANGLES, GLint(f.first), GLsizei(count));
        ++pass.stats.sceneDrawCalls;
        pass.stats.triangles += int(count / 3);
    }
    // Depth writes and blending go back to the opaque settings, so the passes that follow do not
    // inherit this one's state.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace

// The 3D scene, pass by pass: the batches, the shadow map (RendererShadowPass.cpp), the opaque pass and the
// transparent pass.
void Renderer::drawScene(const Camera* camera, const Light* light) {
    Impl& m = *m_impl;
    const float aspect = float(m.fbWidth) / float(m.fbHeight);
    const Mat4 view = camera->viewMatrix();
    const RenderSettings& settings = m_world.renderSettings();
    const float shadowDistance = std::max(0.0f, settings.shadowDistance);
    // Shadows need a light that asks for them and a distance above zero; a negative setting was
    // raised to 0 and so turns them off.
    const bool shadows = light && light->shadows() && shadowDistance > 0.0f;

    const auto batchStart = std::chrono::steady_clock::now();
    BuildBatches(m, shadows);
    // Transparent instances are the tail of the list: 10 instances with 3 transparent meshes start
    // them at 7.
    const auto firstTransparent = uint32_t(m.instances.size() - m.transparentScratch.size());
    m_stats.buildMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - batchStart).count();
    // Uploaded once, before the shadow map, because shadow, opaque and transparent batches all
    // index this one list.
    if (!m.instances.empty())
        UploadStream(m.instanceVbo, m.instanceCapacity, m.instances.data(), m.instances.size() * sizeof(InstanceData));

    // Stays the identity when no map is drawn; the batches then go without LIT_SHADOWS_ON.
    Mat4 lightViewProj(1.0f);
    bool shadowMapDrawn = false;
    if (shadows && !m.shadowBatches.empty()) {
        drawShadowMap(*light, *camera, aspect, shadowDistance, lightViewProj);
        shadowMapDrawn = true;
        // The shadow map is drawn into its own target at its own size, so the scene's buffer and
        // viewport are put back.
        glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
        glViewport(0, 0, m.fbWidth, m.fbHeight);
    }

    LitPass pass{m, m_stats, camera->projectionMatrix(aspect) * view, m.queue.cameraPosition, shadowMapDrawn,
                 firstTransparent};
    // Must precede both passes: drawBatch sets uniforms on the current program, and the
    // transparent pass assumes the lit one is in use when it begins.
    UseLitProgram(pass, light, settings, shadowDistance, lightViewProj);
    DrawOpaquePass(pass);
    DrawTransparentPass(pass);
}

}  // namespace ff
