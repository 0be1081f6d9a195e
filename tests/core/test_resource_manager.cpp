// Sprites, skeletons, text materials and the language as the screens ask for
// them: scene "Main", the managers created on first use, the shipped atlases
// and skeletons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/skeleton/skeleton_component.h"
#include "tests/support/test_support.h"
#include "game/core/language_manager.h"
#include "game/core/resource_manager.h"

using engine::Json;
using ATLAS = ResourceManager::ATLAS;
using Language = LanguageManager::Language;
using Customer = ResourceManager::Customer;

namespace {

// Each test gets its own harness on the shipped data with an empty "Main". A test that needs scene
// objects calls LoadMain again and only then fetches the managers, so that it works with those of
// the new scene.
class ResourceGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The data directory has to be set before the harness is built from these options.
        auto options = testing_support::Options();
        options.dataDir = CAFE_GAME_DATA_DIR;
        m_harness = std::make_unique<engine::Harness>(options);
        LoadMain(R"({"objects": []})");
    }
    void TearDown() override { m_harness.reset(); }

    void LoadMain(const char* scene) { m_harness->engine().LoadSceneFromJson("Main", Json::parse(scene)); }
    // Fetched through instance() on each call, so after a reload it gives the current manager; a
    // reference taken before LoadMain should not be used after it.
    ResourceManager& Resources() { return *ResourceManager::instance(); }

    std::unique_ptr<engine::Harness> m_harness;
};

// ---- sprites -------------------------------------------------------------------------------

using ResourceSprite = ResourceGame;

TEST_F(ResourceSprite, LanguageCopiesAreTakenWhereTheAtlasHasThem) {
    struct Case {
        ATLAS atlas;
        const char* name;
        Language language;
        const char* found;  // the sprite's name without "(Clone)"
    };
    // The copy's name is the asked name plus "_" and the language name: "signboard_1" in jp is
    // tried as "signboard_1_jp". Where the atlas has no such copy the plain name is used, as for
    // camping in eng. A name that already ends in "_eng" is found as it stands, and kor takes the
    // plain name.
    const Case cases[] = {
        {ATLAS::Banner, "banner_SP_kitty_popup", Language::eng, "banner_SP_kitty_popup_eng"},
        {ATLAS::Banner, "banner_SP_kitty_popup", Language::jp, "banner_SP_kitty_popup_jp"},
        {ATLAS::Banner, "banner_SP_kitty_popup", Language::kor, "banner_SP_kitty_popup"},
        {ATLAS::Banner, "banner_SP_camping_popup", Language::eng, "banner_SP_camping_popup"},
        {ATLAS::Banner, "banner_SP_doggy_popup", Language::jp, "banner_SP_doggy_popup"},
        {ATLAS::Banner, "banner_SP_kitty_popup_eng", Language::eng, "banner_SP_kitty_popup_eng"},
        {ATLAS::Interior, "signboard_1", Language::eng, "signboard_1_eng"},
        {ATLAS::Interior, "signboard_1", Language::jp, "signboard_1_jp"},
        {ATLAS::Interior, "wall_1", Language::eng, "wall_1"},
        // Thumbnails are localised in any atlas.
        {ATLAS::Icon, "thumbnail_event", Language::eng, "thumbnail_event_eng"},
        {ATLAS::Icon, "thumbnail_event", Language::kor, "thumbnail_event"},
        {ATLAS::Interior_Thumbnail, "thumbnail_signboard_1", Language::eng, "thumbnail_signboard_1_eng"},
        {ATLAS::Interior_Thumbnail, "thumbnail_signboard_1", Language::jp, "thumbnail_signboard_1"},
        // Other atlases keep the name even when a copy exists.
        {ATLAS::Icon, "icon_money", Language::eng, "icon_money"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + LanguageManager::Get_LanguageName(c.language));
        // The language stays set from one case to the next, so each case sets its own before the
        // look-up.
        LanguageManager::instance()->Set_Language(c.language);
        auto sprite = Resources().Get_Sprite(c.atlas, c.name, false);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name, std::string(c.found) + "(Clone)");
    }
    // Trying a localised name that does not exist is part of a normal look-up and must not be
    // reported as a missing sprite.
    EXPECT_EQ(testing_support::LogLines("Resource Manager Didn't Has"), 0);
}

TEST_F(ResourceSprite, AMissingSpriteShowsTheNoneSpriteAndIsLogged) {
    ResourceManager& r = Resources();
    // The placeholder is compared by identity below, so a clone of it with the same name would not
    // pass.
    const auto& none = r.NONE();
    ASSERT_TRUE(none);
    // Screens recognise the placeholder by its name.
    EXPECT_NE(none->name.find("None"), std::string::npos);

    EXPECT_EQ(r.Get_Sprite(ATLAS::Icon, "icon_nowhere"), none);
    EXPECT_EQ(testing_support::LogLines("Resource Manager Didn't Has : icon_nowhere"), 1);
    EXPECT_EQ(r.Get_Sprite(ATLAS::Banner, "banner_nowhere"), none);

    // Asking for nothing gives nothing, quietly.
    EXPECT_EQ(r.Get_Sprite(ATLAS::Icon, "icon_quiet", true), nullptr);
    EXPECT_EQ(testing_support::LogLines("icon_quiet"), 0);

    // Starts as true, so the false below can only have been written by the call. The address has
    // to reach a parameter that takes a pointer: a pointer also converts to bool, and would
    // otherwise be taken as the null check of the other form.
    bool found = true;
    EXPECT_EQ(r.Get_Sprite(ATLAS::UIButton, "button_gone", &found), none);
    EXPECT_FALSE(found);
    // The same variable now holds false, so this call has to write true itself and not leave it
    // alone on success.
    auto heart = r.Get_Sprite(ATLAS::UIButton, "Heart", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(heart->name, "Heart(Clone)");
    // Each look-up is a copy of its own, the placeholder always the same one.
    EXPECT_NE(r.Get_Sprite(ATLAS::UIButton, "Heart"), heart);
    // The size shows that the clone carries the sprite's real rectangle as well as its name.
    EXPECT_EQ(heart->size(), (engine::Vector2{280, 110}));
}

TEST_F(ResourceSprite, ItemSpritesAreSearchedAcrossTheItemAtlases) {
    ResourceManager& r = Resources();
    struct Case {
        const char* name;
        const char* found;
    };
    // The cases are spread over the item atlases, so a search that stopped early or skipped one
    // would miss at least one name.
    const Case cases[] = {
        {"paper_head", "paper_head(Clone)"},                  // Item_Doll
        {"tree_greentea_2", "tree_greentea_2(Clone)"},        // Item_Harvest
        {"tea_greentea_icon", "tea_greentea_icon(Clone)"},    // Item_Kitchen
        {"item_heart1", "item_heart1(Clone)"},                // Item_SpecialShop
        {"SeasonPass_SP_2112", "SeasonPass_SP_2112(Clone)"},  // only Item_Temp
    };
    for (const Case& c : cases) {
        // Item_Dummy stands for a search through the item atlases, and the ITEM category has to
        // give the same result by its own route.
        EXPECT_EQ(r.Get_Sprite(ATLAS::Item_Dummy, c.name, true)->name, c.found);
        EXPECT_EQ(r.Get_Sprite_By_Category(ResourceManager::CATEGORY::ITEM, c.name)->name, c.found);
    }
    // Not an item sprite: the placeholder whatever the null check says, one log line.
    engine::Debug::Clear();
    // The sprite exists, but in the Icon atlas, which the item search must not reach.
    EXPECT_EQ(r.Get_Sprite(ATLAS::Item_Dummy, "icon_money", true), r.NONE());
    EXPECT_EQ(testing_support::LogLines("Resource Manager Didn't Has : icon_money"), 1);
    // The total is checked too, so that a search through several atlases does not leave one line
    // for each atlas that lacked the name.
    EXPECT_EQ(engine::Debug::lines().size(), 1u);

    // Here the null check is obeyed, unlike in the Item_Dummy look-up above: the same name gives
    // null and not the placeholder. Callers that test for null depend on which of the two they
    // use.
    EXPECT_EQ(r.Get_Sprite_By_Category(ResourceManager::CATEGORY::ITEM, "icon_money", true), nullptr);
    // "paper_head" is a real item sprite, so this shows that END searches no atlas at all. The
    // null check then decides between null and the placeholder.
    EXPECT_EQ(r.Get_Sprite_By_Category(ResourceManager::CATEGORY::END, "paper_head", true), nullptr);
    EXPECT_EQ(r.Get_Sprite_By_Category(ResourceManager::CATEGORY::END, "paper_head"), r.NONE());
}

TEST_F(ResourceSprite, TexturesAndValuesBeyondTheAtlasesGiveNothing) {
    ResourceManager& r = Resources();
    // Null comes back although no null check was asked for, so callers cannot count on the
    // placeholder for this value.
    EXPECT_EQ(r.Get_Sprite(ATLAS::Interior_Tex, "wall_1_tex"), nullptr);
    bool found = true;
    EXPECT_EQ(r.Get_Sprite(ATLAS::Interior_Tex, "wall_1_tex", &found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(r.Get_Sprite(ATLAS::End, "icon_money"), nullptr);
    // Values on both sides of the range are tried, since a cast can produce either. They must be
    // refused before they are used as an index: -1 turned into a size_t would be far past the end
    // of m_atlases.
    EXPECT_EQ(r.Get_Sprite(static_cast<ATLAS>(42), "icon_money"), nullptr);
    EXPECT_EQ(r.Get_Sprite(static_cast<ATLAS>(-1), "icon_money"), nullptr);
    // A value with no atlas is answered quietly, unlike a missing name in a real atlas, which is
    // logged.
    EXPECT_EQ(testing_support::LogLines("Resource Manager Didn't Has"), 0);
}

TEST_F(ResourceSprite, EveryAtlasIsShippedAndHeld) {
    ResourceManager& r = Resources();
    // Asserted first, because the loop indexes the list up to kAtlasCount.
    ASSERT_EQ(r.m_atlases.size(), static_cast<size_t>(ResourceManager::kAtlasCount));
    for (int i = 0; i < ResourceManager::kAtlasCount; ++i) {
        const std::string name = ResourceManager::Get_AtlasName(static_cast<ATLAS>(i));
        ASSERT_TRUE(r.m_atlases[static_cast<size_t>(i)]) << name;
        // Ties the order of the enum to the order of the list: the atlas in slot i must bear the
        // name of enum value i, so reordering only one of them fails here.
        EXPECT_EQ(r.m_atlases[static_cast<size_t>(i)]->name, name);
        EXPECT_GT(r.m_atlases[static_cast<size_t>(i)]->spriteCount(), 0) << name;
    }
}

TEST_F(ResourceSprite, WhatTheSceneSetsWins) {
    // The list goes by slot. The four nulls leave slots 0 to 3 open and only hold the place, so
    // "UIButton" lands at index 4, the icon slot.
    LoadMain(R"({"objects": [{"name": "ResourceManager", "components": [
        {"type": "ResourceManager", "m_spriteNone": "Blank_None",
         "m_atlases": [null, null, null, null, "UIButton"]}]}]})");
    ResourceManager& r = Resources();
    // The replacement still has "None" in its name, which is how screens tell the placeholder from
    // a real sprite.
    EXPECT_EQ(r.NONE()->name, "Blank_None");
    // The scene gave the icon slot another atlas; the rest come from the data.
    EXPECT_EQ(r.Get_Sprite(ATLAS::Icon, "Heart", true)->name, "Heart(Clone)");
    // The scene's atlas replaces the shipped one in that slot and is not merged with it, so an
    // icon that is normally there is now missing.
    EXPECT_EQ(r.Get_Sprite(ATLAS::Icon, "icon_money", true), nullptr);
    EXPECT_EQ(r.Get_Sprite(ATLAS::Banner, "Adventure_Kitty", true)->name, "Adventure_Kitty(Clone)");
}

// ---- skeletons -------------------------------------------------------------------------------

using ResourceSkeleton = ResourceGame;

TEST_F(ResourceSkeleton, NamesMatchKindsInAnyCaseAndOthersGetTheFallback) {
    ResourceManager& r = Resources();
    struct Case {
        const char* name;
        const char* data;
    };
    // The whole name has to match, only case is ignored. "customer13" does not pass as
    // "customer1", a trailing space is not trimmed, and "END" gives the fallback like any unknown
    // name.
    const Case cases[] = {
        {"Hana", "hana"},           {"hana", "hana"},
        {"QUESTMAN", "questman"},   {"tutoman", "tutoman"},
        {"customer7", "customer7"}, {"Customer12", "customer12"},
        {"CUSTOMER1", "customer1"}, {"customer13", "customer_default"},
        {"stranger", "customer_default"}, {"", "customer_default"},
        {"hana ", "customer_default"},    {"END", "customer_default"},
    };
    for (const Case& c : cases) {
        auto data = r.Get_CustomerSpine(c.name);
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->GetName(), c.data) << c.name;
    }
    // Compared by identity: the look-ups by name and by kind must hand out the same data, not two
    // loads of one file.
    EXPECT_EQ(r.Get_CustomerSpine("Hana"), r.Get_CustomerSpine(Customer::Hana));
    EXPECT_EQ(r.Get_CustomerSpine("stranger"), r.Get_CustomerSpine(Customer::END));
    // A kind outside the enum gets the fallback, which is held under END.
    EXPECT_EQ(r.Get_CustomerSpine(static_cast<Customer>(99)), r.Get_CustomerSpine(Customer::END));
}

TEST_F(ResourceSkeleton, EveryCustomerHasTheBonesSlotsAndAnimationsTheHallUses) {
    ResourceManager& r = Resources();
    // These names are asked of every kind, fallback included, so new skeleton data has to bring
    // all of them, the "Groomy_" set too.
    const char* const animations[] = {"idle", "idle_happy", "idle_happy2", "idle_angry", "drink", "drink_angry",
                                      "drink_happy", "drink_happy2", "putdown", "putup", "walk", "exit",
                                      "Groomy_idle", "Groomy_idle_happy", "Groomy_idle_angry", "Groomy_drink",
                                      "Groomy_drink_angry", "Groomy_drink_happy", "Groomy_putdown",
                                      "Groomy_putup", "Groomy_walk", "Groomy_exit"};
    // The loop includes END, because the fallback is also shown as a customer and needs the same
    // parts.
    for (int kind = 0; kind <= static_cast<int>(Customer::END); ++kind) {
        auto data = r.Get_CustomerSpine(static_cast<Customer>(kind));
        ASSERT_TRUE(data) << kind;
        SCOPED_TRACE(data->GetName());
        EXPECT_NE(data->FindBone("head2"), nullptr);
        for (const char* slot : {"cup_cup", "tea", "cup_tail"}) EXPECT_NE(data->FindSlot(slot), nullptr) << slot;
        for (const char* skin : {"default", "normal", "season_skin/SP_2112"})
            EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
        for (const char* a : animations) EXPECT_TRUE(data->HasAnimation(a)) << a;
        // The resource manager and a skeleton component naming the file share one data.
        EXPECT_EQ(data, engine::SkeletonAssets::Load(data->GetName()));
    }
    // "S_idle" is required of Hana alone, so it is kept out of the common list.
    EXPECT_TRUE(r.Get_CustomerSpine(Customer::Hana)->HasAnimation("S_idle"));
    // The loop above would still pass if two kinds had swapped data, so a few kinds are checked by
    // name.
    EXPECT_EQ(r.Get_CustomerSpine(Customer::Customer1)->GetName(), "customer1");
    EXPECT_EQ(r.Get_CustomerSpine(Customer::QuestMan)->GetName(), "questman");
}

TEST_F(ResourceSkeleton, AKindWhoseDataIsMissingGivesNothing) {
    // Entries go by kind: the first is Customer1 and the second Customer2, whose file does not
    // exist.
    LoadMain(R"({"objects": [{"name": "ResourceManager", "components": [
        {"type": "ResourceManager", "CustomerSpine": ["customer1", "customer_lost"]}]}]})");
    ResourceManager& r = Resources();
    // A known kind without data gives null and not the fallback, which serves only unknown names
    // and kinds. Callers have to handle null here.
    EXPECT_EQ(r.Get_CustomerSpine(Customer::Customer2), nullptr);
    EXPECT_EQ(testing_support::LogLines("customer_lost"), 1);
    // The kinds the scene left out come from the data.
    EXPECT_EQ(r.Get_CustomerSpine(Customer::TutoMan)->GetName(), "tutoman");
}

// ---- text materials ----------------------------------------------------------------------------

TEST_F(ResourceGame, TextMaterialsByColour) {
    // The look-ups must return the manager's own materials, not copies.
    ResourceManager& r = Resources();
    using COLOR = ResourceManager::COLOR;
    EXPECT_EQ(r.GetMaterial(COLOR::NORMAL), r.matTextNormal);
    EXPECT_EQ(r.GetMaterial(COLOR::GREEN), r.matTextGreen);
    EXPECT_EQ(r.GetMaterial(COLOR::RED), r.matTextRed);
    EXPECT_EQ(r.GetMaterial(COLOR::WHITE), r.matTextWhite);
    EXPECT_EQ(r.GetMaterial(COLOR::MAIN), r.matTextMain);
    // The identity checks alone would pass if the fields all held one material, so the colours are
    // compared as well.
    EXPECT_NE(r.matTextGreen->color(), r.matTextRed->color());
    EXPECT_EQ(r.matTextWhite->color(), engine::Color::white());

    // A value outside the enum falls back to the normal material and logs one line, so a caller
    // still has something to draw with.
    EXPECT_EQ(r.GetMaterial(static_cast<COLOR>(7)), r.matTextNormal);
    EXPECT_EQ(testing_support::LogLines("Get TextColor Material Input Data Error"), 1);
}

// ---- language ------------------------------------------------------------------------------------

using LanguageStart = ResourceGame;

TEST_F(LanguageStart, EveryStartOfMainIsEnglish) {
    // The scene has no LanguageManager object, so this is the language of one created on demand.
    EXPECT_EQ(LanguageManager::instance()->CURRENT_LANGUAGE(), Language::eng);
    LanguageManager::instance()->Set_Language(Language::jp);
    EXPECT_EQ(LanguageManager::instance()->CURRENT_LANGUAGE(), Language::jp);

    // The language option reloads the scenes; the new "Main" is English again,
    // even when its scene object says otherwise.
    LoadMain(R"({"objects": [{"name": "LanguageManager", "components": [
        {"type": "LanguageManager", "m_currentLanguage": 0}]}]})");
    EXPECT_EQ(LanguageManager::instance()->CURRENT_LANGUAGE(), Language::eng);

    // Moves away from English first, so the call without an argument has something to change back.
    LanguageManager::instance()->Set_Language(Language::kor);
    LanguageManager::instance()->Set_Language();
    EXPECT_EQ(LanguageManager::instance()->CURRENT_LANGUAGE(), Language::eng);
}

TEST_F(LanguageStart, OnlyRealLanguagesAreTaken) {
    LanguageManager& lang = *LanguageManager::instance();
    // Japanese is set first because it is not the default: a refused value that reset the language
    // to English would show.
    lang.Set_Language(Language::jp);
    lang.Set_Language(Language::end);
    // One value past the end and one below zero. Both are refused, the language stays as it was,
    // and each leaves a line, hence the two below.
    lang.Set_Language(static_cast<Language>(-3));
    EXPECT_EQ(lang.CURRENT_LANGUAGE(), Language::jp);
    EXPECT_EQ(testing_support::LogLines("LanguageManager: no language"), 2);

    // These names are also the endings of the localised sprites, so changing one breaks look-ups
    // such as "banner_SP_kitty_popup_eng".
    EXPECT_EQ(LanguageManager::Get_LanguageName(Language::kor), "kor");
    EXPECT_EQ(LanguageManager::Get_LanguageName(Language::jp), "jp");
    EXPECT_EQ(LanguageManager::Get_LanguageName(Language::eng), "eng");
    EXPECT_EQ(LanguageManager::Get_LanguageName(Language::end), "");
}

}  // namespace
