// The game's thirteen effects: short, punchy particle bursts made in code. Effects that are attached to
// something emit along their local +z (their maker turns +z where the effect should point); free-standing
// ones go up along +y.
#include "presentation/hud/HudArt.h"
#include "presentation/effects/VfxBank.h"
#include "presentation/effects/VfxBurst.h"

#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <functional>
#include <memory>
#include <string>

namespace Flankfall {

namespace {

using ff::Color;
using ff::ParticleSettings;
using ff::Vec3;
using Type = VfxBank::Type;

constexpr Color BLUE = Color::FromHex(0x2F7BFF);
constexpr Color RED = Color::FromHex(0xFF4A4A);
constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

Color fade(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Color lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

ParticleSettings base() {
    ParticleSettings s;
    s.playOnEnable = false;  // VfxBurst plays it once the maker has placed it
    return s;
}

ff::ParticleSystem& addSystem(ff::World& w, ff::GameObject& root, const char* name, const ParticleSettings& s,
                              uint32_t seed) {
    ff::GameObject& o = w.CreateObject(name, &root.transform());
    auto& system = o.AddComponent<ff::ParticleSystem>(s);
    system.SetSeed(seed);
    return system;
}

// A one-frame glow that swells and fades: the punch at the heart of a burst.
ParticleSettings flash(Color c, float size, float life) {
    ParticleSettings s = base();
    s.burstCount = 1;
    s.speed = 0.0f;
    s.gravity = 0.0f;
    s.lifetime = life;
    s.lifetimeJitter = 0.0f;
    s.startSize = size * 0.5f;
    s.endSize = size;
    s.startColor = fade(c, 0.9f);
    s.endColor = fade(c, 0.0f);
    s.additive = true;
    return s;
}

ff::GameObject* flipTile(ff::World& w, Color team, const char* name) {
    ff::GameObject& root = w.CreateObject(name);
    root.AddComponent<VfxBurst>().m_destroyWhenDone = true;
    ParticleSettings sparks = base();
    sparks.burstCount = 26;
    sparks.speed = 5.5f;
    sparks.spreadDegrees = 75.0f;
    sparks.gravity = 12.0f;
    sparks.lifetime = 0.55f;
    sparks.startSize = 0.22f;
    sparks.endSize = 0.0f;
    sparks.startColor = lighter(team, 0.15f);
    sparks.endColor = fade(team, 0.0f);
    sparks.startRadius = 0.25f;
    addSystem(w, root, "Sparks", sparks, 11);
    addSystem(w, root, "Flash", flash(lighter(team, 0.6f), 0.9f, 0.18f), 12);
    return &root;
}

ff::GameObject* guardTile(ff::World& w, Color team, const char* name) {
    ff::GameObject& root = w.CreateObject(name);
    root.AddComponent<VfxBurst>();  // stays with the guard until its status changes
    ParticleSettings motes = base();
    motes.burstCount = 10;
    motes.emissionRate = 9.0f;
    motes.direction = Vec3(0, 0, 1);
    motes.spreadDegrees = 20.0f;
    motes.speed = 1.3f;
    motes.speedJitter = 0.4f;
    motes.gravity = 0.0f;
    motes.startRadius = 0.45f;
    motes.lifetime = 0.9f;
    motes.startSize = 0.16f;
    motes.endSize = 0.02f;
    motes.startColor = lighter(team, 0.3f);
    motes.endColor = fade(lighter(team, 0.5f), 0.0f);
    addSystem(w, root, "Motes", motes, 21);
    return &root;
}

ff::GameObject* deadSoul(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_DeadSoul");
    root.AddComponent<VfxBurst>();
    ParticleSettings wisp = base();
    wisp.burstCount = 12;
    wisp.spreadDegrees = 18.0f;
    wisp.speed = 1.6f;
    wisp.gravity = -1.2f;  // souls rise
    wisp.drag = 0.6f;
    wisp.lifetime = 1.3f;
    wisp.startSize = 0.35f;
    wisp.endSize = 0.8f;
    wisp.startColor = Color(0.92f, 0.9f, 1.0f, 0.8f);
    wisp.endColor = Color(0.7f, 0.7f, 1.0f, 0.0f);
    addSystem(w, root, "Wisp", wisp, 31);
    ParticleSettings glints = base();
    glints.burstCount = 10;
    glints.spreadDegrees = 40.0f;
    glints.speed = 2.4f;
    glints.gravity = -0.5f;
    glints.lifetime = 0.9f;
    glints.startSize = 0.12f;
    glints.endSize = 0.0f;
    glints.startColor = WHITE;
    glints.endColor = fade(WHITE, 0.0f);
    glints.additive = true;
    addSystem(w, root, "Glints", glints, 32);
    return &root;
}

ff::GameObject* attack(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_AttackEffect");
    root.AddComponent<VfxBurst>();
    ParticleSettings star = base();
    star.burstCount = 16;
    star.spreadDegrees = 180.0f;
    star.speed = 7.0f;
    star.drag = 5.0f;
    star.gravity = 0.0f;
    star.lifetime = 0.28f;
    star.startSize = 0.28f;
    star.endSize = 0.0f;
    star.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
    star.endColor = Color(1.0f, 0.4f, 0.05f, 0.0f);
    addSystem(w, root, "Star", star, 41);
    addSystem(w, root, "Flash", flash(Color(1.0f, 0.95f, 0.8f), 0.8f, 0.12f), 42);
    return &root;
}

ff::GameObject* explosion(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_BomberExplosion");
    root.AddComponent<VfxBurst>();
    ParticleSettings fire = base();
    fire.burstCount = 34;
    fire.spreadDegrees = 180.0f;
    fire.speed = 5.0f;
    fire.drag = 3.5f;
    fire.gravity = -2.0f;
    fire.startRadius = 0.3f;
    fire.lifetime = 0.65f;
    fire.startSize = 0.7f;
    fire.endSize = 1.2f;
    fire.startColor = Color(1.0f, 0.7f, 0.15f, 1.0f);
    fire.endColor = Color(0.55f, 0.08f, 0.0f, 0.0f);
    addSystem(w, root, "Fire", fire, 61);
    addSystem(w, root, "Flash", flash(Color(1.0f, 0.85f, 0.5f), 1.8f, 0.15f), 62);
    return &root;
}

ff::GameObject* explosion2(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_BomberExplosion2");
    root.AddComponent<VfxBurst>();
    ParticleSettings smoke = base();
    smoke.burstCount = 18;
    smoke.spreadDegrees = 70.0f;
    smoke.speed = 2.6f;
    smoke.drag = 1.5f;
    smoke.gravity = -1.5f;
    smoke.startRadius = 0.5f;
    smoke.lifetime = 1.3f;
    smoke.startSize = 0.9f;
    smoke.endSize = 2.2f;
    smoke.startColor = Color(0.35f, 0.33f, 0.32f, 0.75f);
    smoke.endColor = Color(0.6f, 0.6f, 0.6f, 0.0f);
    addSystem(w, root, "Smoke", smoke, 71);
    ParticleSettings debris = base();
    debris.burstCount = 16;
    debris.spreadDegrees = 65.0f;
    debris.speed = 8.5f;
    debris.gravity = 16.0f;
    debris.lifetime = 0.9f;
    debris.startSize = 0.22f;
    debris.endSize = 0.16f;
    debris.startColor = Color(0.25f, 0.2f, 0.15f, 1.0f);
    debris.endColor = Color(0.25f, 0.2f, 0.15f, 0.0f);
    addSystem(w, root, "Debris", debris, 72);
    return &root;
}

ff::GameObject* electricShock(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_ElectricShock");
    root.AddComponent<VfxBurst>();  // crackles until its maker removes it
    ParticleSettings sparks = base();
    sparks.burstCount = 12;
    sparks.emissionRate = 45.0f;
    sparks.spreadDegrees = 180.0f;
    sparks.speed = 2.5f;
    sparks.drag = 6.0f;
    sparks.gravity = 0.0f;
    sparks.startRadius = 0.45f;
    sparks.lifetime = 0.22f;
    sparks.startSize = 0.18f;
    sparks.endSize = 0.0f;
    sparks.startColor = Color(0.55f, 0.9f, 1.0f, 1.0f);
    sparks.endColor = Color(0.2f, 0.45f, 1.0f, 0.0f);
    addSystem(w, root, "Sparks", sparks, 81);
    ParticleSettings glow = flash(Color(0.5f, 0.8f, 1.0f), 1.1f, 0.3f);
    glow.emissionRate = 6.0f;
    glow.startRadius = 0.3f;
    glow.startColor = Color(0.5f, 0.8f, 1.0f, 0.45f);
    addSystem(w, root, "Glow", glow, 82);
    return &root;
}

ff::GameObject* heart(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_Heart");
    root.AddComponent<VfxBurst>();
    ParticleSettings hearts = base();
    hearts.burstCount = 5;
    hearts.direction = Vec3(0, 1, 0);
    hearts.spreadDegrees = 35.0f;
    hearts.speed = 1.6f;
    hearts.gravity = -0.6f;
    hearts.drag = 0.8f;
    hearts.lifetime = 0.95f;
    hearts.lifetimeJitter = 0.2f;
    hearts.startSize = 0.42f;
    hearts.endSize = 0.22f;
    hearts.startColor = Color(1.0f, 0.45f, 0.65f, 1.0f);
    hearts.endColor = Color(1.0f, 0.6f, 0.75f, 0.0f);
    ff::ParticleSystem& system = addSystem(w, root, "Hearts", hearts, 91);
    if (ff::Draw2D* draw = w.Get<ff::Draw2D>()) {
        const HudArt::Picture pic = HudArt::Heart(64);
        auto material = std::make_shared<ff::Material>(WHITE, "Heart");
        material->SetTexture(HudArt::Upload(*draw, pic));
        material->SetBlend(ff::Material::Blend::Alpha);
        material->SetUnlit(true);
        system.SetSharedMaterial(std::move(material));
    }
    return &root;
}

ff::GameObject* buff(ff::World& w, Color team, const char* name) {
    ff::GameObject& root = w.CreateObject(name);
    root.AddComponent<VfxBurst>();
    ParticleSettings column = base();
    column.burstCount = 22;
    column.direction = Vec3(0, 0, 1);
    column.spreadDegrees = 12.0f;
    column.startRadius = 0.5f;
    column.speed = 3.2f;
    column.speedJitter = 0.6f;
    column.gravity = 0.0f;
    column.drag = 1.2f;
    column.lifetime = 0.7f;
    column.startSize = 0.26f;
    column.endSize = 0.0f;
    column.startColor = lighter(team, 0.2f);
    column.endColor = fade(team, 0.0f);
    addSystem(w, root, "Column", column, 101);
    ParticleSettings ring = base();
    ring.burstCount = 18;
    ring.direction = Vec3(0, 0, 1);
    ring.spreadDegrees = 88.0f;
    ring.speed = 3.0f;
    ring.drag = 4.0f;
    ring.gravity = 0.0f;
    ring.lifetime = 0.4f;
    ring.startSize = 0.2f;
    ring.endSize = 0.05f;
    ring.startColor = lighter(team, 0.6f);
    ring.endColor = fade(team, 0.0f);
    addSystem(w, root, "Ring", ring, 102);
    return &root;
}

ff::GameObject* waterSplash(ff::World& w) {
    ff::GameObject& root = w.CreateObject("Vfx_WaterSplash");
    root.AddComponent<VfxBurst>();
    ParticleSettings drops = base();
    drops.burstCount = 26;
    drops.spreadDegrees = 28.0f;
    drops.speed = 6.5f;
    drops.gravity = 15.0f;
    drops.startRadius = 0.2f;
    drops.lifetime = 0.8f;
    drops.startSize = 0.24f;
    drops.endSize = 0.1f;
    drops.startColor = Color(0.9f, 0.97f, 1.0f, 1.0f);
    drops.endColor = Color(0.6f, 0.85f, 1.0f, 0.0f);
    addSystem(w, root, "Drops", drops, 121);
    ParticleSettings foam = base();
    foam.burstCount = 14;
    foam.spreadDegrees = 85.0f;
    foam.speed = 2.2f;
    foam.drag = 3.0f;
    foam.gravity = 0.0f;
    foam.lifetime = 0.6f;
    foam.startSize = 0.45f;
    foam.endSize = 0.9f;
    foam.startColor = Color(1.0f, 1.0f, 1.0f, 0.75f);
    foam.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    addSystem(w, root, "Foam", foam, 122);
    return &root;
}

}  // namespace

void RegisterVfxTemplates(ff::World& world) {
    const std::function<ff::GameObject*(ff::World&)> makers[] = {
        [](ff::World& w) { return flipTile(w, BLUE, "Vfx_FlipTileBlue"); },
        [](ff::World& w) { return flipTile(w, RED, "Vfx_FlipTileRed"); },
        [](ff::World& w) { return guardTile(w, BLUE, "Vfx_GuardTileBlue"); },
        [](ff::World& w) { return guardTile(w, RED, "Vfx_GuardTileRed"); },
        deadSoul,
        attack,
        explosion,
        explosion2,
        electricShock,
        heart,
        [](ff::World& w) { return buff(w, BLUE, "Vfx_BuffBlue"); },
        [](ff::World& w) { return buff(w, RED, "Vfx_BuffRed"); },
        waterSplash,
    };
    static_assert(sizeof(makers) / sizeof(makers[0]) == size_t(Type::COUNT));
    for (size_t i = 0; i < std::size(makers); ++i) {
        world.RegisterTemplate(VfxBank::DefaultPrefabName(Type(i)), makers[i]);
    }
    world.RegisterTemplate(VfxBank::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        ff::GameObject& object = w.CreateObject(VfxBank::TEMPLATE_NAME);
        VfxBank& bank = object.AddComponent<VfxBank>();
        for (size_t i = 0; i < bank.m_vfxData.size(); ++i) {
            // the hit, explosion and shock effects are the second collection
            const bool setB = i >= size_t(Type::AttackEffect) && i <= size_t(Type::ElectricShock);
            bank.m_vfxData[i] = {setB ? VfxBank::FxSystem::FxSetB : VfxBank::FxSystem::FxSetA,
                                 VfxBank::DefaultPrefabName(Type(i))};
        }
        return &object;
    });
}

}  // namespace Flankfall
