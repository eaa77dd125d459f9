#pragma once
// Short bursts of camera-facing particles for effects: sparks, puffs, splashes.

#include "platform/render/RenderComponent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ff {

/// What one particle system emits and how its particles live. Describe it, then hand it to SetSettings.
struct ParticleSettings {
    int burstCount = 16;               ///< particles of one Play()
    float emissionRate = 0.0f;         ///< extra particles per second while playing (0: bursts only)
    float duration = 0.0f;             ///< seconds the continuous emission lasts (0: until Stop)
    float lifetime = 0.6f;             ///< seconds
    float lifetimeJitter = 0.3f;       ///< each particle lives lifetime * (1 - jitter .. 1)
    float speed = 4.0f;                ///< start speed, world units per second
    float speedJitter = 0.5f;          ///< each starts at speed * (1 - jitter .. 1)
    Vec3 direction{0.0f, 1.0f, 0.0f};  ///< main direction, in the object's space
    float spreadDegrees = 60.0f;       ///< half-angle of the cone around the direction (180: every way)
    float spreadMinDegrees = 0.0f;     ///< no particle leaves nearer the direction than this (90 with a spread
                                       ///< of 90: a flat ring square to the direction)
    float startRadius = 0.0f;          ///< particles start inside this sphere around the object
    float gravity = 9.81f;             ///< downward acceleration, world units per second squared
    float drag = 0.0f;                 ///< fraction of speed lost per second
    float startSize = 0.3f, endSize = 0.0f;  ///< world size over life (linear)
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< colour over life (linear), multiplying the material
    bool additive = false;             ///< glow (adds light) instead of alpha blending
    bool playOnEnable = true;          ///< a burst as soon as the object is enabled
    int maxParticles = 256;
};

class ParticleSystem : public RenderComponent {
public:
    ParticleSystem() { SetCastShadows(false); SetReceiveShadows(false); }
    explicit ParticleSystem(const ParticleSettings& settings) : ParticleSystem() { SetSettings(settings); }

    const ParticleSettings& settings() const { return m_settings; }
    /// Also makes room for the most particles the settings allow, so emitting later allocates nothing.
    void SetSettings(const ParticleSettings& settings) {
        m_settings = settings;
        m_particles.reserve(size_t(std::clamp(settings.maxParticles, 0, 1024)));
    }
    /// Seeds this system's own random generator (the same seed gives the same burst).
    void SetSeed(uint32_t seed) { m_rng = seed ? seed : 1u; }

    /// A burst of settings().burstCount particles, and the continuous emission if it has a rate.
    void Play();
    /// Ends the continuous emission; live particles finish their lives.
    void Stop() { m_emitting = false; }
    /// Removes every particle now.
    void Clear() { m_particles.clear(); }
    /// Emits `count` particles now.
    void Emit(int count);
    int particleCount() const { return int(m_particles.size()); }
    /// Particles alive or still emitting.
    bool isAlive() const { return m_emitting || !m_particles.empty(); }

    /// Advances the particles by `dt` seconds (the component does this itself each frame with game time).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Gather(RenderQueue& queue) override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, life;
    };
    float random01();

    ParticleSettings m_settings;
    std::vector<Particle> m_particles;
    uint32_t m_rng = 0x9E3779B9u;
    bool m_emitting = false;
    float m_emitTime = 0.0f;
    float m_emitCarry = 0.0f;
};

}  // namespace ff
