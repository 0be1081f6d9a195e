#pragma once
// One of the six table places of a story scene (StoryManager's "Items"
// children): shows a named thing as a money or heart picture, a cup of tea, a
// paper doll, a looping skeleton or an item picture, by what the item
// registry says of the name; a name the registry lacks is a picture of the
// Story atlas.
//
// How it fails: a missing child, skeleton or sprite draws nothing for that
// layer (the others still show); nothing throws.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/item.h"

class Item_Story : public engine::Component {
    ENGINE_COMPONENT(Item_Story, engine::Component)
public:
    using Render_Type = Item::Render_Type;

    void Init(const std::string& itemName);
    void Set_RenderType(Render_Type type);
    void Clear_Images();
    void MakeDoll(const std::string& variableName);
    const std::string& Shown() const { return m_shown; }

    // Scene children: Skeleton, SkeletonIcon, Sprite, SpriteIcon, Tea (with
    // "tea"), Doll.
    engine::Handle<engine::SkeletonGraphic> m_spine;
    engine::Handle<engine::SkeletonGraphic> m_doll;
    engine::Handle<engine::Image> m_spineIcon;
    engine::Handle<engine::Image> m_sprite;
    engine::Handle<engine::Image> m_spriteIcon;
    engine::Handle<engine::GameObject> m_tea;
    std::vector<engine::Handle<engine::GameObject>> m_images;
    std::vector<engine::Handle<engine::GameObject>> m_lines;

private:
    std::string m_shown;
};
