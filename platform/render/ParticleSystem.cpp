/*
 * Emits, moves and draws small camera-facing quads. Play emits a burst and may start continuous
 * emission; Update passes the frame time to Simulate, which emits what is due, moves the particles
 * and drops the expired ones. Gather then writes six vertices per live particle into the queue.
 * Bursts and continuous emission both go through Emit, so the maxParticles limit holds for both.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// The state must not be zero, or xorshift would give 0 for ever; SetSeed turns a zero seed into 1.
float ParticleSystem::random01() {
    // xorshift32: each system has its own stream, so effects never disturb the game's random sequence
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(m_rng >> 8) / float(1u << 24);
}

void ParticleSystem::OnEnable() {
    RenderComponent::OnEnable();
    if (m_settings.playOnEnable) Play();
}

// Playing again adds a burst to the particles still alive and restarts the emission clock.
void ParticleSystem::Play() {
    Emit(m_settings.burstCount);
    m_emitting = m_settings.emissionRate > 0.0f;
    m_emitTime = 0.0f;
    m_emitCarry = 0.0f;
}

void ParticleSystem::Emit(int count) {
    const ParticleSettings& s = m_settings;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    Vec3 axis = t.TransformDirection(glm::length(s.direction) > 0.0f ? glm::normalize(s.direction) : Vec3(0, 1, 0));
    // two directions square to the axis, for spreading inside the cone
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper axis is chosen away from the main axis, because a cross product of near-parallel
    // vectors is too short to normalize.
    const Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    const float cosMax = std::cos(glm::radians(std::clamp(s.spreadDegrees, 0.0f, 180.0f)));
    // The inner angle is held to the outer one, so cosMin is never below cosMax. Angles 0 and 60
    // give 1 and 0.5.
    const float cosMin = std::cos(glm::radians(std::clamp(s.spreadMinDegrees, 0.0f, std::clamp(s.spreadDegrees, 0.0f, 180.0f))));
    const int room = std::max(0, s.maxParticles - int(m_particles.size()));
    // Particles beyond the limit are not emitted: with 250 alive of 256, a burst of 16 adds 6.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // uniform over the spherical band: cos(theta) uniform in [cosMax, cosMin] (cosMin is 1 for a cap)
        const float cosT = cosMin - random01() * (cosMin - cosMax);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = random01() * 6.2831853f;
        const Vec3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
        const float speed = s.speed * (1.0f - s.speedJitter * random01());
        Vec3 start = origin;
        if (s.startRadius > 0.0f) {
            const Vec3 r(random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1);
            start += r * s.startRadius;
        }
        // The lower limit keeps age / life in Gather from dividing by zero.
        const float life = std::max(0.01f, s.lifetime * (1.0f - s.lifetimeJitter * random01()));
        m_particles.push_back({start, dir * speed, 0.0f, life});
    }
}

void ParticleSystem::Update() { Simulate(time().deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = m_settings;
    if (m_emitting) {
        m_emitTime += dt;
        // The fraction carries over to the next step: rate 6 and dt 0.25 give 1.5, so 1 is emitted
        // now and 2 next time.
        m_emitCarry += s.emissionRate * dt;
        const int n = int(m_emitCarry);
        m_emitCarry -= float(n);
        Emit(n);
        if (s.duration > 0.0f && m_emitTime >= s.duration) m_emitting = false;
    }
    // Held at zero, since a long step with strong drag would otherwise reverse the velocity.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= s.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Gather(RenderQueue& queue) {
    if (m_particles.empty()) return;
    const Material* mat = sharedMaterial().get();
    const Texture* texture = mat && mat->texture() ? mat->texture().get() : &queue.renderer().softDotTexture();
    const Vec3 right = queue.cameraRight(), up = queue.cameraUp();
    // The whole system is one queue item, sorted by the emitter's position and not particle by
    // particle.
    WorldVertex* out = queue.AddTriangles(texture, mat, int(m_particles.size() * 6), transform().position(),
                                          m_settings.additive);
    const ParticleSettings& s = m_settings;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const Particle& p = m_particles[i];
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float half = 0.5f * (s.startSize + (s.endSize - s.startSize) * t);
        const Vec3 r = right * half, w = up * half;
        RenderQueue::WriteQuad(out + 6 * i, p.position - r - w, p.position + r - w, p.position + r + w,
                               p.position - r + w, Vec2(0.0f), Vec2(1.0f), Lerp(s.startColor, s.endColor, t));
    }
}

}  // namespace ff
