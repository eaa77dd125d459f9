// The shadow map: the casters' depth from the light, over where the view and the casters overlap.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/GameObject.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ff {

// Fits an orthographic depth map round the part of the scene that can show shadows, then draws the
// shadow batches into it. The texture is rebuilt first if its size changed, then the view and the
// casters are measured in light space, and their overlap becomes the matrix handed back in
// outLightViewProj. The batches and instances in m_impl must be filled before the call. Afterwards
// the shadow framebuffer and viewport stay bound and the lit program is current, so the caller
// sets its own target before drawing.
void Renderer::drawShadowMap(const Light& light, const Camera& camera, float aspect, float shadowDistance,
                             Mat4& outLightViewProj) {
    Impl& m = *m_impl;
    // Runs on first use and when the wanted size changes; the texture and framebuffer names are
    // reused, so a resize only replaces the storage.
    if (m.shadowBuiltSize != m.shadowSize) {
        if (!m.shadowTexture) glGenTextures(1, &m.shadowTexture);
        glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m.shadowSize, m.shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The lit shader reads this texture through sampler2DShadow, whose results are undefined
        // unless compare mode is on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!m.shadowFbo) glGenFramebuffers(1, &m.shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTexture, 0);
        const GLenum none = GL_NONE;
        // Only depth is attached. The draw and read buffers belong to the framebuffer object, so
        // setting them once here is enough.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        m.shadowBuiltSize = m.shadowSize;
    }

    // Light space: a rotation only, so boxes stay boxes. The map covers where the view (up to the shadow
    // distance) and the casters overlap, which keeps the texels on what can actually be shadowed.
    const Vec3 dir = glm::normalize(light.transform().forward());
    // lookAt needs an up vector that is not parallel to the direction; within about 8 degrees of
    // vertical, z takes over from y.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightRot = glm::lookAtLH(Vec3(0.0f), dir, up);
    Vec3 vMin(1e30f), vMax(-1e30f);
    {
        const float nearD = camera.nearClipPlane();
        // The far distance stays at least 0.01 past the near one, so a very short shadow distance
        // cannot flatten the view volume.
        const float farD = std::max(nearD + 0.01f, std::min(shadowDistance, camera.farClipPlane()));
        const float t = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        const Transform& ct = camera.transform();
        for (float d : {nearD, farD})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    // With a 60 degree field of view t is 0.577, so at d = 10 and aspect 2 the
                    // corners lie at x = ±11.5, y = ±5.8.
                    const Vec3 local(sx * t * aspect * d, sy * t * d, d);
                    const Vec3 p = Vec3(lightRot * Vec4(ct.TransformPoint(local / ct.lossyScale()), 1.0f));
                    vMin = glm::min(vMin, p);
                    vMax = glm::max(vMax, p);
                }
    }
    Vec3 cMin(1e30f), cMax(-1e30f);
    for (const InstanceBatch& b : m.shadowBatches) {
        const Vec3 lo = b.mesh->boundsMin(), hi = b.mesh->boundsMax();
        const Vec4 centre((lo + hi) * 0.5f, 1.0f);
        const Vec3 half = (hi - lo) * 0.5f;
        for (uint32_t k = 0; k < b.instanceCount; ++k) {
            // the light-space box round the turned box: its centre moved, its half size through |rotation|
            const Mat4 toLight = lightRot * m.instances[b.firstInstance + k].model;
            const Vec3 p(toLight * centre);
            const Vec3 reach = glm::abs(Vec3(toLight[0])) * half.x + glm::abs(Vec3(toLight[1])) * half.y +
                               glm::abs(Vec3(toLight[2])) * half.z;
            cMin = glm::min(cMin, p - reach);
            cMax = glm::max(cMax, p + reach);
        }
    }
    // Light runs along z here, so a caster outside the view's x and y range cannot shadow anything
    // in it. View -20..20 and casters 5..60 leave 5..20.
    Vec2 lo(std::max(vMin.x, cMin.x), std::max(vMin.y, cMin.y));
    Vec2 hi(std::min(vMax.x, cMax.x), std::min(vMax.y, cMax.y));
    if (hi.x <= lo.x || hi.y <= lo.y) {  // nothing casts into view: a harmless empty map
        lo = Vec2(vMin);
        hi = Vec2(vMax);
    }
    // square extent on a coarse step, corner on the texel grid: the map does not swim as things move
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // Steps of 2 units keep the texel size steady while the overlap changes a little: 13 becomes
    // 14.
    extent = std::ceil(extent / 2.0f + 0.01f) * 2.0f;
    const float texel = extent / float(m.shadowSize);
    const Vec2 centre = (lo + hi) * 0.5f;
    Vec2 start = centre - Vec2(extent * 0.5f);
    // With extent 16 and 1024 texels a texel is 0.015625, so a corner at 3.02 moves down to
    // 3.015625.
    start = glm::floor(start / texel) * texel;
    // The near plane follows the casters, since one may stand between the light and the view. The
    // far plane also takes in the view, because the lit shader treats depth 1 and beyond as
    // unshadowed.
    const float zNear = cMin.z - 1.0f, zFar = std::max(cMax.z, vMax.z) + 1.0f;
    const Mat4 proj = glm::orthoLH_NO(start.x, start.x + extent, start.y, start.y + extent, zNear, zFar);
    outLightViewProj = proj * lightRot;

    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, m.shadowSize, m.shadowSize);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(m.programs.depth.id);
    glUniformMatrix4fv(m.programs.depth.viewProj, 1, GL_FALSE, &outLightViewProj[0][0]);
    for (const InstanceBatch& b : m.shadowBatches) {
        // ES 3.0 draws take no base instance, so the batch's first instance is passed here before
        // each draw.
        PointInstances(m, *b.mesh, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->gpu()->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.instanceCount));
        ++m_stats.shadowDrawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(m.programs.lit.id);
    // glUniform writes to the current program, hence the switch to lit. The light matrix only
    // rotates, so 1.5 texels is also a world distance.
    glUniform1f(m.programs.lit.normalOffset, texel * 1.5f);
}

}  // namespace ff
