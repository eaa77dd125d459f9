// A sprite shows the override texture in place of its own once the frame's updates have run.
#include "framework/OverrideSprite.h"

#include "platform/render/Draw2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A texture with a size and nothing else. The tests compare pointers, so each instance counts as a
// different picture although all have the same size.
struct Picture : ff::Texture {
    int width() const override { return 4; }
    int height() const override { return 4; }
};

}  // namespace

TEST(OverrideSprite, TheSpriteDrawsTheOverrideAndFollowsANewOne) {
    ff::World world;
    world.time().SetFixedStep(true);
    const auto own = std::make_shared<Picture>();
    const auto first = std::make_shared<Picture>();
    const auto second = std::make_shared<Picture>();
    ff::GameObject& go = world.CreateObject("Flag");
    ff::SpriteRenderer& sprite = go.AddComponent<ff::SpriteRenderer>();
    sprite.SetSprite(own);

    BaseSystem::OverrideSprite& over = go.AddComponent<BaseSystem::OverrideSprite>();
    world.Frame();
    EXPECT_EQ(sprite.sprite(), own) << "without an override the sprite keeps its own picture";

    over.SetOverrideTexture(first);
    // The component reports the new override at once, while the sprite itself changes only in the
    // frame that follows; that is why a frame runs before each check of the sprite.
    EXPECT_EQ(over.overrideTexture(), first);
    world.Frame();
    EXPECT_EQ(sprite.sprite(), first);
    // The second override replaces the first without a clearing step between them. The component
    // must not mistake the first override, which the sprite is showing at this point, for the
    // sprite's own picture.
    over.SetOverrideTexture(second);
    world.Frame();
    EXPECT_EQ(sprite.sprite(), second);
}

TEST(OverrideSprite, ClearingTheOverrideBringsTheSpritesOwnPictureBack) {
    ff::World world;
    world.time().SetFixedStep(true);
    const auto own = std::make_shared<Picture>();
    const auto later = std::make_shared<Picture>();
    const auto over = std::make_shared<Picture>();
    ff::GameObject& go = world.CreateObject("Flag");
    ff::SpriteRenderer& sprite = go.AddComponent<ff::SpriteRenderer>();
    sprite.SetSprite(own);
    BaseSystem::OverrideSprite& o = go.AddComponent<BaseSystem::OverrideSprite>();

    o.SetOverrideTexture(over);
    world.Frame();
    ASSERT_EQ(sprite.sprite(), over);
    // Null means no override. The component has to have remembered the picture it replaced,
    // because the sprite was showing only the override until now.
    o.SetOverrideTexture(nullptr);
    world.Frame();
    EXPECT_EQ(sprite.sprite(), own);

    // a picture given to the sprite while overridden is its own from then on
    o.SetOverrideTexture(over);
    world.Frame();
    // The sprite is handed a new picture behind the component's back. In the next frame the
    // component must notice that the sprite no longer shows the override, remember this picture as
    // the sprite's own and put the override back; clearing it later then gives "later" and not
    // "own".
    sprite.SetSprite(later);
    world.Frame();
    EXPECT_EQ(sprite.sprite(), over) << "the override still shows";
    o.SetOverrideTexture(nullptr);
    world.Frame();
    EXPECT_EQ(sprite.sprite(), later);
}
