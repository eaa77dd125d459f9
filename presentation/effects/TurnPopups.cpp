/*
 * Floats a "+N" over a landing and fades it out. TilesTurnedBy works the number out from the board
 * alone; Show puts a number into a slot, and LateUpdate moves, sizes and fades each running slot
 * until its time is up, when hide blanks it. Start makes the texts of every slot and has to run
 * before Show, which refuses a slot without them. Each number is two texts, a pale one and a dark
 * child behind it, which must be worded, sized and coloured together.
 */
#include "presentation/effects/TurnPopups.h"

#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "match/FlankfallMaster.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace Flankfall {

namespace {

constexpr IVec2 DIRECTIONS[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// A cell's y is its place along the field's z.
bool onBoard(IVec2 c) {
    return c.x >= 0 && c.x < FlankfallMaster::GAME_FIELD_CELL_X && c.y >= 0 && c.y < FlankfallMaster::GAME_FIELD_CELL_Z;
}

// t is the way to white: at 0.82 a channel of 0.2 becomes 0.856.
ff::Color lighter(ff::Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}
ff::Color darker(ff::Color c, float t) {
    return {c.r * t, c.g * t, c.b * t, c.a};
}

}  // namespace

int TurnPopups::TilesTurnedBy(const FlankfallMaster& master, IVec2 cell, ColorId team) {
    if (!onBoard(cell)) return 0;
    // Starts at 1 for the landing tile itself, whose present colour is never read.
    int tiles = 1;
    for (const IVec2 d : DIRECTIONS) {
        int run = 0;
        IVec2 c{cell.x + d.x, cell.y + d.y};
        // A tile of any colour but the team's extends the run, neutral ones too. Two such tiles
        // and then one of the team's add 2; two and then the board's edge add nothing.
        while (onBoard(c) && master.GetTileColor(c) != team) {
            ++run;
            c = {c.x + d.x, c.y + d.y};
        }
        if (onBoard(c)) tiles += run;  // closed by one of the team's: the run turns
    }
    return tiles;
}

void TurnPopups::Awake() {
    RegisterInstance(this);
}

void TurnPopups::Start() {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world(), "Scenes/Effects.json").Section("turnPopup");
    data.ReadOptional("minTiles", m_minTiles, {1, 35});
    data.ReadOptional("time", m_time, {0.1, 5});
    data.ReadOptional("rise", m_rise, {0, 10});
    data.ReadOptional("height", m_height, {0, 10});
    data.ReadOptional("size", m_size, {0.1, 5});

    const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(world());
    // a pale fill over a deep shade of the team's colour: reads on grass, tiles and soldiers alike
    m_colors = {lighter(palette.blue, 0.82f), lighter(palette.red, 0.82f)};
    m_shades = {darker(palette.blue, 0.7f), darker(palette.red, 0.7f)};

    // every text is made now, at the scene's start, and only re-worded later
    auto material = std::make_shared<ff::Material>(ff::Color(1, 1, 1, 1), "TurnPopupText");
    material->SetUnlit(true);
    material->SetBlend(ff::Material::Blend::Alpha);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        ff::GameObject& o = world().CreateObject("TurnPopup", &transform());
        auto& text = o.AddComponent<ff::TextMesh>();
        text.SetSize(m_size);
        text.SetFaceCamera(true);
        text.SetFontPixelSize(96.0f);
        text.SetSharedMaterial(material);
        text.SetCastShadows(false);
        // the shadow a little lower and well farther from the camera (which looks along +z and down), so it
        // draws first and the letters' own quads never hide it
        ff::GameObject& shade = world().CreateObject("TurnPopupShadow", &o.transform());
        shade.transform().SetLocalPosition({0.1f, -0.12f, 0.4f});
        auto& shadow = shade.AddComponent<ff::TextMesh>();
        shadow.SetSize(m_size);
        shadow.SetFaceCamera(true);
        shadow.SetFontPixelSize(96.0f);
        shadow.SetSharedMaterial(material);
        shadow.SetCastShadows(false);
        m_slots[i].text = &text;
        m_slots[i].shadow = &shadow;
        hide(m_slots[i]);
    }
}

bool TurnPopups::Show(ff::Vec3 at, int tiles, ColorId team) {
    if (tiles < m_minTiles) return false;
    // A free slot ends the search at once. Without one, the walk ends on the slot with the longest
    // elapsed time, and its number is overwritten in place.
    Slot* slot = &m_slots[0];
    for (Slot& s : m_slots) {
        if (!s.running) {
            slot = &s;
            break;
        }
        if (s.elapsed > slot->elapsed) slot = &s;  // all busy: the oldest goes
    }
    ff::TextMesh* text = slot->text.get();
    ff::TextMesh* shadow = slot->shadow.get();
    if (!text || !shadow) return false;
    char words[16];
    // 120 tiles would show as +99; the limit also keeps the words well inside the 16 characters.
    std::snprintf(words, sizeof words, "+%d", std::clamp(tiles, 0, 99));
    text->SetText(words);  // a few letters: kept inside the string, no heap
    shadow->SetText(text->text());
    // Any colour but Red takes Blue's entry.
    slot->color = m_colors[team == ColorId::Red ? 1 : 0];
    slot->shade = m_shades[team == ColorId::Red ? 1 : 0];
    // Only the start point is kept; LateUpdate is what moves the text there.
    slot->from = at + ff::Vec3(0.0f, m_height, 0.0f);
    slot->elapsed = 0.0f;
    slot->running = true;
    return true;
}

const ff::TextMesh* TurnPopups::Text(size_t i) const {
    return i < m_slots.size() ? m_slots[i].text.get() : nullptr;
}

void TurnPopups::hide(Slot& slot) {
    slot.running = false;
    // Blank words hide the text; the object stays for the next Show.
    if (ff::TextMesh* t = slot.text.get()) t->SetText(std::string());
    if (ff::TextMesh* t = slot.shadow.get()) t->SetText(std::string());
}

void TurnPopups::LateUpdate() {
    const float dt = time().deltaTime();
    for (Slot& s : m_slots) {
        if (!s.running) continue;
        s.elapsed += dt;
        ff::TextMesh* text = s.text.get();
        ff::TextMesh* shadow = s.shadow.get();
        if (s.elapsed >= m_time || !text || !shadow) {
            hide(s);
            continue;
        }
        const float p = s.elapsed / m_time;
        // springs in large, eases upwards, fades over its last third
        const float rise = 1.0f - (1.0f - p) * (1.0f - p);
        // Halfway, rise is 1 - 0.25 = 0.75. At p = 0.06 the text is 1 + 0.6 * 0.5 = 1.3 times its
        // size, and at p = 0.83 alpha is half.
        const float pop = p < 0.12f ? 1.0f + 0.6f * (1.0f - p / 0.12f) : 1.0f;
        const float alpha = p < 0.66f ? 1.0f : std::max(0.0f, 1.0f - (p - 0.66f) / 0.34f);
        // The shadow is a child of the text and follows this move; its size and colour have to be
        // set by themselves.
        text->gameObject().transform().SetPosition(s.from + ff::Vec3(0.0f, m_rise * rise, 0.0f));
        text->SetSize(m_size * pop);
        shadow->SetSize(m_size * pop);
        text->SetColor({s.color.r, s.color.g, s.color.b, alpha});
        shadow->SetColor({s.shade.r, s.shade.g, s.shade.b, 0.95f * alpha});
    }
}

}  // namespace Flankfall
