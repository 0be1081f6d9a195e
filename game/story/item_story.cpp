/*
 * Fills one picture place from an item name. Init looks the name up in the item registry, picks a
 * drawing form from the row's name, category and spine, and hands the work on: Set_RenderType
 * switches the child layers, Picture and Scale load and size the images, MakeDoll dresses the doll
 * skeleton. The layer handles keep their state between calls, so whatever an earlier name switched
 * on has to be switched off again on the way to the new one.
 */
#include "game/story/item_story.h"

#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/dolls/doll_object.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(Item_Story) {
    t.Field("m_spine", &Item_Story::m_spine);
    t.Field("m_doll", &Item_Story::m_doll);
    t.Field("m_spineIcon", &Item_Story::m_spineIcon);
    t.Field("m_sprite", &Item_Story::m_sprite);
    t.Field("m_spriteIcon", &Item_Story::m_spriteIcon);
    t.Field("m_tea", &Item_Story::m_tea);
}

namespace {

using ATLAS = ResourceManager::ATLAS;

// A picture at its own size; a sprite the atlas lacks leaves the image empty.
void Picture(engine::Image* image, ATLAS atlas, const std::string& name) {
    // The sprite goes in before SetNativeSize, since the size is taken from the sprite the image
    // holds at that moment.
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, name, false));
    image->SetNativeSize();
}

void Scale(engine::Image* image, float scale) {
    if (image) image->transform()->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

void Item_Story::Clear_Images() {
    // Both lists are walked before they are cleared; the other way round their objects would stay
    // in the scene with no handle left to them.
    for (const engine::Handle<engine::GameObject>& o : m_images) engine::Destroy(o);
    for (const engine::Handle<engine::GameObject>& o : m_lines) engine::Destroy(o);
    m_images.clear();
    m_lines.clear();
}

void Item_Story::Init(const std::string& itemName) {
    m_shown = itemName;
    Clear_Images();
    if (!m_doll)
        if (engine::Transform* doll = transform()->Find("Doll"))
            m_doll = doll->gameObject()->GetComponent<engine::SkeletonGraphic>();
    // A place shown twice in one story must not keep the earlier doll.
    SetShown(m_doll, false);

    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemName);
    if (!info) {
        // Story props that are no items are pictures of the story atlas.
        Set_RenderType(Render_Type::SPRITE);
        Picture(m_sprite.get(), ATLAS::Story, itemName);
        Scale(m_sprite.get(), 1.0f);
        return;
    }
    // Tested before category and spine, so the two currencies get their fixed pictures whatever
    // else their rows hold.
    if (info->m_strVariableName == "Dollar" || info->m_strVariableName == "Heart") {
        Set_RenderType(Render_Type::SPRITE);
        Picture(m_sprite.get(), ATLAS::Item_SpecialShop,
                info->m_strVariableName == "Dollar" ? "item_dollar1" : "item_heart1");
    } else if (info->m_strCategory == "Tea") {
        // Set_RenderType always hides the tea layer, so this case leaves it out and switches the
        // other layers by hand.
        SetShown(m_spine, false);
        SetShown(m_spineIcon, false);
        SetShown(m_sprite, false);
        SetShown(m_spriteIcon, false);
        SetShown(m_tea, true);
        engine::Transform* cup = m_tea ? m_tea->transform()->Find("tea") : nullptr;
        if (auto* tea = cup ? cup->gameObject()->GetComponent<engine::Image>() : nullptr)
            tea->SetSprite(ResourceManager::instance()->Get_Sprite(ATLAS::Item_Kitchen, info->m_strMainSpriteName, false));
    } else if (info->m_strSubCategory == "doll") {
        // NONE makes Set_RenderType return right after hiding the tea. The other layers are
        // therefore hidden here, and the plain sprite is left to MakeDoll.
        Set_RenderType(Render_Type::NONE);
        SetShown(m_spine, false);
        SetShown(m_spineIcon, false);
        SetShown(m_spriteIcon, false);
        MakeDoll(info->m_strVariableName);
    } else if (!info->m_strSpineName.empty()) {
        Set_RenderType(Render_Type::SPINE);
        if (engine::SkeletonGraphic* spine = m_spine.get()) {
            spine->Initialize(true);
            if (spine->state().HasAnimation(info->m_strSpineName))
                spine->state().SetAnimation(0, info->m_strSpineName, true);
            else
                engine::Debug::Log("Item_Story: the skeleton has no animation '" + info->m_strSpineName + "'");
        }
        Picture(m_spineIcon.get(), ATLAS::Item_Dummy, info->m_strSpineName + "_icon");
    } else {
        Set_RenderType(Render_Type::SPRITE);
        Picture(m_sprite.get(), ATLAS::Item_Dummy, info->m_strMainSpriteName);
    }
    // Each registry item ends here at half size, while the story picture above returned at full
    // size. As both paths set the scale, a reused place does not inherit the earlier one.
    Scale(m_sprite.get(), 0.5f);
}

void Item_Story::Set_RenderType(Render_Type type) {
    SetShown(m_tea, false);
    // Types other than SPRITE and SPINE leave the remaining layers as they were; the caller has to
    // set those itself.
    if (type != Render_Type::SPRITE && type != Render_Type::SPINE) return;
    const bool spine = type == Render_Type::SPINE;
    SetShown(m_spine, spine);
    SetShown(m_spineIcon, spine);
    SetShown(m_sprite, !spine);
    SetShown(m_spriteIcon, false);
}

void Item_Story::MakeDoll(const std::string& variableName) {
    engine::SkeletonGraphic* doll = m_doll.get();
    if (!doll) return;
    doll->gameObject()->SetActive(true);
    // The text after the last underscore picks the paper set: "doll_set_12" gives "12", and with
    // it "paper_tail_12", "paper_leg_12" and so on.
    const std::vector<std::string> parts = engine::Split(variableName, '_');
    const std::string n = parts.empty() ? "" : parts.back();
    const std::vector<std::string> papers = {"paper_tail_" + n, "paper_leg_" + n, "paper_body_" + n,
                                             "paper_head_" + n, "paper_ear_" + n};
    // The second list holds one empty string per paper, so both lists have the same length.
    DollObject::Set_Doll_withSpine(papers, std::vector<std::string>(papers.size()), doll);
    SetShown(m_sprite, false);
}
