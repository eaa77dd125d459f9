/*
 * Paints the score gauge's marked fill, and keeps the colour-blind marks on tiles and soldiers in
 * step with the match. Events only flag an entry as dirty; LateUpdate then reads the colour the
 * tile or soldier has at that moment, so several changes in one frame cost one refresh. Marks are
 * child objects made when first needed and afterwards switched on and off, while their meshes and
 * materials are shared. Entries whose object has gone are reused for new ones.
 */
#include "presentation/hud/ColourMarks.h"

#include "match/Tile.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "presentation/hud/PictureKit.h"
#include "units/Soldier.h"
#include "units/SoldierParts.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Flankfall::ColourMarks {

using namespace PictureKit;

// Builds the picture pixel by pixel, four bytes each, row after row. The pattern strength m blends
// from the base colour to the mark colour, and the rounded box shapes only the alpha. Sizes below
// 1 are raised to 1, so the buffer is never empty.
HudArt::Picture GaugeFill(int width, int height, float radius, ColorId team, ff::Color base) {
    HudArt::Picture out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const float w = float(out.width), h = float(out.height);
    const ff::Color mark = MarkColor(team);
    const float period = h * 0.9f;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float alpha = cover(roundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, radius));
            float m = 0.0f;
            if (team == ColorId::Red) {
                // a row of rings along the bar's middle, counted from the right where Red's fill starts
                const float fromRight = w - p.x;
                // The centre of the ring cell this pixel falls in. With a height of 40 the period
                // is 36, so a pixel 50 from the right lies in cell 1, whose centre is at 54. The
                // ring's middle radius is then 10.4 and its half thickness 3.
                const float cx = (std::floor(fromRight / period) + 0.5f) * period;
                const float r = glm::length(glm::vec2(fromRight - cx, p.y - h * 0.5f));
                m = cover(std::abs(r - h * 0.26f) - h * 0.075f);
            } else {
                // stripes leaning forward, the way the fill grows
                const float u = (p.x + p.y) / std::sqrt(2.0f);
                // Dividing by the square root of 2 turns a spacing along the row into one across
                // the diagonal: at a height of 40 the stripes repeat every 36 pixels along a row,
                // about 25.5 apart across. Each covers the middle 40 percent of its repeat.
                const float stripe = period / std::sqrt(2.0f);
                const float f = u - std::floor(u / stripe) * stripe;
                m = cover(std::abs(f - stripe * 0.5f) - stripe * 0.2f);
            }
            uint8_t* px = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            px[0] = byte(base.r + (mark.r - base.r) * m);
            px[1] = byte(base.g + (mark.g - base.g) * m);
            px[2] = byte(base.b + (mark.b - base.b) * m);
            px[3] = byte(alpha * base.a);
        }
    }
    return out;
}

}  // namespace Flankfall::ColourMarks

namespace Flankfall {

namespace {

// Lifted off the face so that it never fights the face for depth, yet thin enough to read as paint.
constexpr float MARK_LIFT = 0.006f;
// The marks span this much of the tile's width (inside the bevel).
constexpr float MARK_SPAN = 0.84f;
// Room from the start for a board's tiles and a crowded match's soldiers, so a match adds no entry room.
constexpr size_t TILE_ROOM = 64;
// This is reserved room, not a limit: entryOf still appends when more soldiers than this are
// known.
constexpr size_t SOLDIER_ROOM = 160;

// The entry of `object`, or a fresh one in the first free slot.
template <class Entry, class T>
Entry& entryOf(std::vector<Entry>& entries, T& object) {
    // A free slot is only remembered while the scan goes on, because the object's own entry may
    // come later; taking the slot at once could give one object two entries. The key is compared
    // only while the entry's object still exists, since a new object may sit at the address of an
    // old one.
    Entry* free = nullptr;
    for (Entry& entry : entries) {
        if (!entry.object) {
            if (!free) free = &entry;
        } else if (entry.key == &object) {
            return entry;
        }
    }
    // Appending may move the entries, so a reference returned by an earlier call must not be kept
    // across this one.
    if (!free) free = &entries.emplace_back();
    free->Reset(object);
    return *free;
}

template <class Entry, class T>
const Entry* find(const std::vector<Entry>& entries, const T& object) {
    // Unlike entryOf this never adds an entry, so the const queries can use it. The object is
    // tested first, as a key left by a vanished object proves nothing.
    for (const Entry& entry : entries)
        if (entry.object && entry.key == &object) return &entry;
    return nullptr;
}

// Searches depth first: a child, then everything under it, before the next sibling. The first
// match wins, and the root itself is not tested.
ff::GameObject* findBone(ff::Transform& root, std::string_view name) {
    for (ff::Transform* child : root.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (ff::GameObject* found = findBone(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// The subscriptions are made with this object's address, so they must end before it does.
ColourMarksListener::~ColourMarksListener() {
    stopListening();
}

void ColourMarksListener::Awake() {
    m_tiles.reserve(TILE_ROOM);
    m_soldiers.reserve(SOLDIER_ROOM);
    // Subscribing here, ahead of the sweep in Start, leaves no gap between the two. An object met
    // by both still gets a single entry, as entryOf finds the one it has.
    Listen<MatchEvent::TileTurned, &ColourMarksListener::onTileTurned>(this);
    Listen<MatchEvent::SoldierTookColour, &ColourMarksListener::onSoldierTookColour>(this);
    Listen<MatchEvent::SoldierDied, &ColourMarksListener::onSoldierDied>(this);
}

void ColourMarksListener::stopListening() {
    StopListening<MatchEvent::TileTurned>(this);
    StopListening<MatchEvent::SoldierTookColour>(this);
    StopListening<MatchEvent::SoldierDied>(this);
}

void ColourMarksListener::Start() {
    // what turned or took its colour before this came
    for (Tile* tile : world().FindObjectsOfType<Tile>()) entryOf(m_tiles, *tile);
    // Nothing is drawn here; setting m_dirty below leaves that to the next LateUpdate.
    for (Soldier* soldier : world().FindObjectsOfType<Soldier>()) entryOf(m_soldiers, *soldier);
    m_on = ColourMarks::On(world());
    m_dirty = true;
}

void ColourMarksListener::onTileTurned(MatchEvent::TileTurned& event) {
    // Events of another world are ignored. Two flags are set: the entry's says what to refresh,
    // and m_dirty lets LateUpdate skip both lists when nothing has changed.
    if (&event.tile.world() == &world()) entryOf(m_tiles, event.tile).dirty = m_dirty = true;
}

void ColourMarksListener::onSoldierTookColour(MatchEvent::SoldierTookColour& event) {
    if (&event.soldier.world() == &world()) entryOf(m_soldiers, event.soldier).dirty = m_dirty = true;
}

void ColourMarksListener::onSoldierDied(MatchEvent::SoldierDied& event) {
    // Death needs no hiding code of its own: showSoldier finds the soldier no longer alive and
    // switches its marks off.
    if (&event.soldier.world() == &world()) entryOf(m_soldiers, event.soldier).dirty = m_dirty = true;
}

void ColourMarksListener::TileMarks::Reset(Tile& tile) {
    *this = TileMarks{};
    // The assignment above drops the references to the former tile's marks, so showTile makes new
    // ones under this tile's faces.
    key = &tile;
    object = &tile;
}

void ColourMarksListener::SoldierMarks::Reset(Soldier& soldier) {
    // a slot of a soldier that has gone keeps its pieces' room
    key = &soldier;
    // With no pieces listed, shown at Neutral and built false, the next showSoldier treats this
    // soldier as one that has never been marked.
    object = &soldier;
    for (auto& team : pieces) team.clear();
    shown = ColorId::Neutral;
    built = false;
    dirty = true;
}

const ff::MeshRenderer* ColourMarksListener::ShownMark(const Tile& tile, int side) const {
    const TileMarks* entry = find(m_tiles, tile);
    // Only the lowest bit of the side counts, so any number is a valid index: side 3 reads mark 1.
    const ff::MeshRenderer* mark = entry ? entry->marks[size_t(side) & 1].get() : nullptr;
    return mark && mark->gameObject().activeSelf() ? mark : nullptr;
}

ColorId ColourMarksListener::ShownOn(const Soldier& soldier) const {
    const SoldierMarks* entry = find(m_soldiers, soldier);
    // This is the colour last applied by LateUpdate, so it can lag behind an event raised earlier
    // in the same frame.
    return entry ? entry->shown : ColorId::Neutral;
}

void ColourMarksListener::LateUpdate() {
    // The setting is polled each frame, as it can change during the match. A change touches every
    // mark, so all entries are flagged, including those without a recent event.
    const bool on = ColourMarks::On(world());
    if (on != m_on) {
        m_on = on;
        for (TileMarks& entry : m_tiles) entry.dirty = true;
        for (SoldierMarks& entry : m_soldiers) entry.dirty = true;
        m_dirty = true;
    }
    if (!m_dirty) return;
    m_dirty = false;
    for (TileMarks& entry : m_tiles)
        if (entry.dirty) showTile(entry);
    for (SoldierMarks& entry : m_soldiers)
        if (entry.dirty) showSoldier(entry);
}

void ColourMarksListener::showTile(TileMarks& entry) {
    entry.dirty = false;
    Tile* tile = entry.object.get();
    if (!tile) return;
    for (int side = 0; side < 2; ++side) {
        // Each face is judged by its own colour, so the two sides of one tile can carry different
        // marks.
        const ColorId colour = tile->FaceColor(side);
        const bool wanted = m_on && (colour == ColorId::Blue || colour == ColorId::Red);
        ff::MeshRenderer* mark = entry.marks[size_t(side)].get();
        if (!wanted) {
            // Hidden rather than destroyed, so the same object serves when the face is coloured
            // again.
            if (mark) mark->gameObject().SetActive(false);
            continue;
        }
        ff::MeshRenderer* face = tile->m_renderers[size_t(side)].get();
        if (!face || !face->mesh()) continue;
        const ff::Vec3 lo = face->mesh()->boundsMin(), hi = face->mesh()->boundsMax();
        if (!mark) {
            // on the face's outer side: up for face 0, down for face 1 (which is up after an odd turn)
            ff::GameObject& o = world().CreateObject(side == 0 ? "Mark0" : "Mark1", &face->transform());
            o.SetLayer(face->gameObject().layer());
            // The mark hangs under the face, so it turns and moves with the tile without further
            // work. It sits just beyond the mesh's upper bound for face 0 and its lower bound for
            // face 1.
            o.transform().SetLocalPosition({0.0f, side == 0 ? hi.y + MARK_LIFT : lo.y - MARK_LIFT, 0.0f});
            // The mark meshes face +y; half a turn about x makes this one face down, away from the
            // tile.
            if (side != 0) o.transform().SetLocalRotation(ff::AngleAxis(180.0f, {1.0f, 0.0f, 0.0f}));
            mark = &o.AddComponent<ff::MeshRenderer>(nullptr, nullptr);
            mark->SetCastShadows(false);
            entry.marks[size_t(side)] = mark;
        }
        // shared by all tiles of one width
        const ff::Vec3 size = hi - lo;
        const float width = std::min(size.x, size.z);
        // One width is cached, and a tile of another width replaces it. For a width of 1 the span
        // is 0.84, which gives four stripes about 0.113 wide, or a ring from about 0.185 to 0.302
        // in radius.
        if (m_tileLook.width != width) {
            const float span = width * MARK_SPAN;
            m_tileLook.width = width;
            m_tileLook.stripes = ColourMarks::StripesMesh(span, 4, span * 0.135f);
            m_tileLook.ring = ColourMarks::RingMesh(span * 0.36f, span * 0.22f, 40);
            m_tileLook.blue = std::make_shared<ff::Material>(ColourMarks::MarkColor(ColorId::Blue), "TileMarkBlue");
            m_tileLook.red = std::make_shared<ff::Material>(ColourMarks::MarkColor(ColorId::Red), "TileMarkRed");
        }
        const bool red = colour == ColorId::Red;
        // Mesh and material are set on every refresh, because the face may have changed from one
        // team to the other since its mark was made.
        mark->SetMesh(red ? m_tileLook.ring : m_tileLook.stripes);
        mark->SetSharedMaterial(red ? m_tileLook.red : m_tileLook.blue);
        mark->gameObject().SetActive(true);
    }
}

void ColourMarksListener::showSoldier(SoldierMarks& entry) {
    entry.dirty = false;
    Soldier* soldier = entry.object.get();
    if (!soldier) return;
    // Neutral stands for no marks. A dead soldier, the setting being off and a colour of neither
    // team all end up there.
    ColorId wanted = ColorId::Neutral;
    if (soldier->IsAlive() && m_on) wanted = soldier->GetColorId();
    if (wanted != ColorId::Blue && wanted != ColorId::Red) wanted = ColorId::Neutral;
    // Leaving before the build means that a soldier who never needs marks gets no objects for
    // them.
    if (wanted == entry.shown) return;
    if (wanted != ColorId::Neutral && !entry.built) buildSoldier(entry, *soldier);
    entry.shown = wanted;
    for (size_t team = 0; team < entry.pieces.size(); ++team) {
        // Both teams' pieces are visited, so a soldier changing from Blue to Red loses the sash in
        // the same pass that shows the rings.
        const bool on = wanted != ColorId::Neutral && size_t(Index(wanted)) == team;
        for (const ff::Ref<ff::GameObject>& piece : entry.pieces[team])
            if (ff::GameObject* o = piece.get()) o->SetActive(on);
    }
}

const ColourMarksListener::SoldierLook& ColourMarksListener::soldierLook() {
    // Made when the first soldier needs marks and then shared by all soldiers of this listener.
    if (!m_soldierLook) {
        auto m = std::make_unique<SoldierLook>();
        // the sash runs from the left shoulder to the right hip, standing a little proud of chest and back
        m->sash = std::make_shared<ff::Mesh>();
        // The rotation applies first and the lift second, which keeps the sash centred at (0, 0.2,
        // 0). The other way round, the tilt would swing the centre sideways to about (0.13, 0.15,
        // 0).
        m->sash->Append(
            *ff::Mesh::Box({0.56f, 0.095f, 0.29f}, 0.02f),
            glm::translate(ff::Mat4(1.0f), ff::Vec3(0, 0.2f, 0)) * glm::mat4_cast(ff::AngleAxis(-42.0f, {0, 0, 1})));
        // the crest covers the helmet's own, a size up
        m->crest = ff::Mesh::Box({0.085f, 0.1f, 0.33f}, 0.025f);
        m->ring = ColourMarks::RingMesh(0.125f, 0.062f, 20);
        m->pale = std::make_shared<ff::Material>(ColourMarks::MarkColor(ColorId::Blue), "SoldierMarkBlue");
        m->dark = std::make_shared<ff::Material>(ColourMarks::MarkColor(ColorId::Red), "SoldierMarkRed");
        m_soldierLook = std::move(m);
    }
    return *m_soldierLook;
}

void ColourMarksListener::buildSoldier(SoldierMarks& entry, Soldier& soldier) {
    // Set before the bones are looked for, so a soldier without them is not searched again at each
    // change of colour.
    entry.built = true;
    ff::GameObject* head = soldier.m_headTr.get();
    ff::GameObject* spine = findBone(soldier.transform(), SoldierParts::SPINE);
    // Both bones are required before anything is made, so no soldier gets half a set.
    if (!spine || !head) return;
    const SoldierLook& look = soldierLook();
    auto add = [&](ColorId team, ff::GameObject& bone, const char* name, const std::shared_ptr<ff::Mesh>& mesh,
                   ff::Vec3 local, ff::Quat rotation) {
        ff::GameObject& o = world().CreateObject(name, &bone.transform());
        o.transform().SetLocalPosition(local);
        o.SetLayer(bone.layer());
        o.transform().SetLocalRotation(rotation);
        auto& renderer = o.AddComponent<ff::MeshRenderer>(mesh, team == ColorId::Red ? look.dark : look.pale);
        renderer.SetCastShadows(false);
        // The pieces of both teams are made together and start hidden; showSoldier then switches
        // on the wanted team's, and a later change of side creates nothing.
        o.SetActive(false);
        entry.pieces[size_t(Index(team))].emplace_back(&o);
    };
    // The quaternion takes w first, so this is no rotation.
    const ff::Quat none(1, 0, 0, 0);
    add(ColorId::Blue, *spine, "MarkSash", look.sash, ff::Vec3(0.0f), none);
    add(ColorId::Blue, *head, "MarkCrestBlue", look.crest, {0, 0.43f, -0.01f}, none);
    // flat rings turned to face forward and backward, just off the torso's faces
    add(ColorId::Red, *spine, "MarkRingFront", look.ring, {0, 0.21f, 0.137f}, ff::AngleAxis(90.0f, {1, 0, 0}));
    // RingMesh faces +y: a quarter turn about x takes that to +z for the front ring, and the
    // opposite turn takes it to -z for this one.
    add(ColorId::Red, *spine, "MarkRingBack", look.ring, {0, 0.21f, -0.137f}, ff::AngleAxis(-90.0f, {1, 0, 0}));
    // The same place as Blue's crest, which works because only one team's pieces show at a time.
    add(ColorId::Red, *head, "MarkCrestRed", look.crest, {0, 0.43f, -0.01f}, none);
}

}  // namespace Flankfall
