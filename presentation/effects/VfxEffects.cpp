// The game's thirteen effects: short, punchy particle bursts, described in Scenes/Effects.json. Effects that
// are attached to something emit along their local +z (their maker turns +z where the effect should point);
// free-standing ones go up along +y. The team effects are one entry each, made in Blue and in Red: their
// colours may be a shade of the team's colour, {"lighter": t, "alpha": a}.
#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "presentation/hud/HudArt.h"
#include "presentation/effects/VfxBank.h"
#include "presentation/effects/VfxBurst.h"
#include "presentation/effects/FreezeLook.h"
#include "presentation/effects/TilePops.h"
#include "presentation/effects/TurnPopups.h"

#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Flankfall {

namespace {

using BaseSystem::SceneData;
using ff::Color;
using ff::ParticleSettings;
using Type = VfxBank::Type;

constexpr const char* EFFECTS_DATA = "Scenes/Effects.json";
constexpr size_t MAX_SYSTEMS = 8;

enum class Team { None, Blue, Red };

// which entry of the file makes each effect, and in whose colour
struct Maker {
    const char* entry;
    Team team;
};
constexpr Maker MAKERS[] = {
    {"flipTile", Team::Blue},      {"flipTile", Team::Red}, {"guardTile", Team::Blue}, {"guardTile", Team::Red},
    {"deadSoul", Team::None},      {"attack", Team::None},  {"explosion", Team::None}, {"explosion2", Team::None},
    {"electricShock", Team::None}, {"heart", Team::None},   {"buff", Team::Blue},      {"buff", Team::Red},
    {"waterSplash", Team::None},
};
static_assert(std::size(MAKERS) == size_t(Type::COUNT));

// the numbers a particle system may take: a burst the system's room holds, times and sizes the eye can follow
constexpr BaseSystem::Field<ParticleSettings> PARTICLE_FIELDS[] = {
    {"burstCount", &ParticleSettings::burstCount, {0, 256}},
    {"emissionRate", &ParticleSettings::emissionRate, {0, 240}},
    {"duration", &ParticleSettings::duration, {0, 60}},
    {"lifetime", &ParticleSettings::lifetime, {0.01, 10}},
    {"lifetimeJitter", &ParticleSettings::lifetimeJitter, {0, 1}},
    {"speed", &ParticleSettings::speed, {0, 100}},
    {"speedJitter", &ParticleSettings::speedJitter, {0, 1}},
    {"direction", &ParticleSettings::direction, {-1, 1}},
    {"spreadDegrees", &ParticleSettings::spreadDegrees, {0, 180}},
    {"spreadMinDegrees", &ParticleSettings::spreadMinDegrees, {0, 180}},
    {"startRadius", &ParticleSettings::startRadius, {0, 10}},
    {"gravity", &ParticleSettings::gravity, {-100, 100}},
    {"drag", &ParticleSettings::drag, {0, 50}},
    {"startSize", &ParticleSettings::startSize, {0, 20}},
    {"endSize", &ParticleSettings::endSize, {0, 20}},
    {"additive", &ParticleSettings::additive},
    {"maxParticles", &ParticleSettings::maxParticles, {1, 1024}},
};

Color lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

// A colour of the file: a plain colour, or (an object) a shade of the team's colour: lighter by "lighter"
// towards white, with the alpha "alpha".
void readColor(const SceneData& data, const char* key, Color team, Color& io) {
    const nlohmann::json* node = data.node();
    if (!node->is_object() || !node->contains(key)) return;
    if (!(*node)[key].is_object()) {
        data.Read(key, io);
        return;
    }
    const SceneData shade = data.Section(key);
    float t = 0.0f, alpha = team.a;
    shade.ReadOptional("lighter", t, {0, 1});
    shade.ReadOptional("alpha", alpha, {0, 1});
    const Color c = lighter(team, t);
    io = {c.r, c.g, c.b, alpha};
}

struct SystemDef {
    std::string name;
    uint32_t seed = 1;
    bool heartPicture = false;
    ParticleSettings settings;
};

struct EffectDef {
    bool destroyWhenDone = false;
    std::vector<SystemDef> systems;
};

EffectDef readEffect(const SceneData& effects, const Maker& maker, const BaseSystem::TeamPalette& palette) {
    const Color team = maker.team == Team::Red ? palette.red : maker.team == Team::Blue ? palette.blue : Color();
    EffectDef def;
    const SceneData entry = effects.Section(maker.entry);
    entry.ReadOptional("destroyWhenDone", def.destroyWhenDone);
    for (const SceneData& s : entry.Sections("systems", MAX_SYSTEMS)) {
        SystemDef& system = def.systems.emplace_back();
        system.name = "System";
        s.ReadOptional("name", system.name);
        int seed = 1;
        s.ReadOptional("seed", seed, {1, 1e6});
        system.seed = uint32_t(seed);
        std::string picture;
        system.heartPicture = s.ReadOptional("picture", picture) && picture == "heart";
        ParticleSettings& p = system.settings;
        p.playOnEnable = false;  // VfxBurst plays it once the maker has placed it
        s.ReadFields<ParticleSettings>(PARTICLE_FIELDS, p, SceneData::Absent::Quiet);
        readColor(s, "startColor", team, p.startColor);
        readColor(s, "endColor", team, p.endColor);
        s.WarnUnknownKeys<ParticleSettings>(PARTICLE_FIELDS, {"name", "seed", "picture", "startColor", "endColor"});
    }
    return def;
}

ff::GameObject* make(ff::World& w, const std::string& name, const EffectDef& def) {
    ff::GameObject& root = w.CreateObject(name);
    root.AddComponent<VfxBurst>().m_destroyWhenDone = def.destroyWhenDone;
    for (const SystemDef& s : def.systems) {
        ff::GameObject& o = w.CreateObject(s.name, &root.transform());
        auto& system = o.AddComponent<ff::ParticleSystem>(s.settings);
        system.SetSeed(s.seed);
        if (!s.heartPicture) continue;
        if (ff::Draw2D* draw = w.Get<ff::Draw2D>()) {
            const HudArt::Picture pic = HudArt::Heart(64);
            auto material = std::make_shared<ff::Material>(Color(1.0f, 1.0f, 1.0f, 1.0f), "Heart");
            material->SetTexture(HudArt::Upload(*draw, pic));
            material->SetBlend(ff::Material::Blend::Alpha);
            material->SetUnlit(true);
            system.SetSharedMaterial(std::move(material));
        }
    }
    return &root;
}

// the file is read at the first effect made (the world has its assets by then), once for every effect
struct EffectBook {
    std::optional<std::vector<EffectDef>> defs;

    const EffectDef& Get(ff::World& w, size_t index) {
        if (!defs) {
            const SceneData effects = SceneData::Load(w, EFFECTS_DATA).Section("effects");
            const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(w);
            defs.emplace();
            for (const Maker& maker : MAKERS) defs->push_back(readEffect(effects, maker, palette));
        }
        return (*defs)[index];
    }
};

}  // namespace

void RegisterVfxTemplates(ff::World& world) {
    auto book = std::make_shared<EffectBook>();
    for (size_t i = 0; i < std::size(MAKERS); ++i) {
        const std::string name = VfxBank::DefaultPrefabName(Type(i));
        world.RegisterTemplate(name, [book, i, name](ff::World& w) { return make(w, name, book->Get(w, i)); });
    }
    world.RegisterTemplate(VfxBank::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        ff::GameObject& object = w.CreateObject(VfxBank::TEMPLATE_NAME);
        VfxBank& bank = object.AddComponent<VfxBank>();
        // the pooled looks: a captured tile's pop, the "+N" over a long turn, a frozen team
        object.AddComponent<TilePops>();
        object.AddComponent<TurnPopups>();
        object.AddComponent<FreezeLook>();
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
