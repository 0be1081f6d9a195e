#pragma once
// Sprites by atlas and name, customer skeletons by kind or name, and the text
// materials by colour.
//
// A missing sprite is never an empty image unless the caller asks for that:
// it shows the "none" sprite (NONE), whose name contains "None" so screens can
// tell it apart, and the name goes to the debug log. Banner and interior
// pictures and thumbnails have per-language copies named "<name>_eng" /
// "<name>_jp"; a look-up takes the copy of the current language when the
// atlas has one.
//
// Everything is a scene field; what a scene leaves empty is filled from the
// packaged data when the manager is created: atlas "Atlases/<enumerator>",
// skeletons "Skeletons/customer1" ... "hana" and "customer_default", and the
// text materials "TextNormal" ... "TextBlack".
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_component.h"
#include "engine/core/sprite.h"
#include "engine/world/world_render.h"
#include "game/core/singleton.h"

class ResourceManager : public Singleton<ResourceManager> {
    ENGINE_COMPONENT(ResourceManager, engine::Component)
public:
    // The first sixteen are atlases the manager holds; End counts them.
    // Interior_Tex loads single textures under "Tex/"; Item_Dummy searches
    // every item atlas.
    enum class ATLAS {
        Item_Doll = 0, Item_Harvest = 1, Item_Kitchen = 2, Item_SpecialShop = 3, Icon = 4, Banner = 5,
        Customer = 6, Harvest = 7, Interior = 8, Interior_Shadow = 9, Interior_Thumbnail = 10, HowTo = 11,
        UIButton = 12, Story = 13, HanaStory = 14, Item_Temp = 15, End = 16, Interior_Tex = 17, Item_Dummy = 18
    };
    enum class CATEGORY { ITEM = 0, END = 1 };
    enum class COLOR { NORMAL = 0, GREEN = 1, RED = 2, WHITE = 3, MAIN = 4 };
    // Customer kinds; a customer's data key is "customer" followed by kind + 1.
    enum class Customer {
        Customer1 = 0, Customer2, Customer3, Customer4, Customer5, Customer6, Customer7, Customer8, Customer9,
        Customer10, Customer11, Customer12, QuestMan = 12, TutoMan = 13, Hana = 14, END = 15
    };
    static constexpr int kAtlasCount = static_cast<int>(ATLAS::End);
    // One per kind, then the fallback for names that match no kind.
    static constexpr int kSpineCount = static_cast<int>(Customer::END) + 1;

    // "Item_Doll", ..., "Item_Dummy"; "" for a value outside the enumeration.
    static std::string Get_AtlasName(ATLAS atlas);
    // "Customer1", ..., "Hana"; "" for END and values outside.
    static std::string Get_CustomerName(Customer kind);

    // ---- sprites ------------------------------------------------------------
    // The sprite of that name in the atlas (a copy named "<name>(Clone)"). A
    // missing one gives nothing with isNullCheck, else NONE and a log line.
    // Interior_Tex gives the texture "Tex/<name>" as a sprite, or nothing.
    // End and values outside the atlases give nothing.
    std::shared_ptr<engine::Sprite> Get_Sprite(ATLAS atlas, const std::string& name, bool isNullCheck = false);
    // The same without the null check; *isFind tells whether a real sprite came
    // back (neither NONE nor nothing).
    std::shared_ptr<engine::Sprite> Get_Sprite(ATLAS atlas, const std::string& name, bool* isFind);
    // ITEM: the first of Item_Doll, Item_Harvest, Item_Kitchen,
    // Item_SpecialShop and Item_Temp that holds the name. A miss as above.
    std::shared_ptr<engine::Sprite> Get_Sprite_By_Category(CATEGORY category, const std::string& name,
                                                           bool isNullCheck = false);
    // The sprite shown for a missing one; always the same object.
    const std::shared_ptr<engine::Sprite>& NONE() const { return m_spriteNone; }

    // ---- skeletons ----------------------------------------------------------
    // The skeleton of a kind; nothing when its data cannot be loaded. END and
    // values outside give the fallback.
    std::shared_ptr<const engine::SkeletonData> Get_CustomerSpine(Customer kind);
    // The kind whose enumerator name equals the name in any letter case
    // ("customer7", "QUESTMAN"); the fallback for any other name.
    std::shared_ptr<const engine::SkeletonData> Get_CustomerSpine(const std::string& name);

    // ---- materials ----------------------------------------------------------
    // A value outside COLOR logs and gives the normal material.
    std::shared_ptr<engine::Material> GetMaterial(COLOR color);

    // ---- scene fields ---------------------------------------------------------
    std::vector<std::shared_ptr<engine::SpriteAtlas>> m_atlases;  // by ATLAS 0..15
    std::shared_ptr<engine::Sprite> m_spriteNone;
    std::vector<engine::SkeletonDataRef> CustomerSpine;         // by Customer, then the fallback
    std::vector<std::shared_ptr<engine::Material>> CustomerMaterial;
    std::shared_ptr<engine::Material> matTextNormal, matTextGreen, matTextRed, matTextWhite, matTextMain,
        matTextBlack;

protected:
    void Awake() override;

private:
    // The sprite of that name in one held atlas, or nothing.
    std::shared_ptr<engine::Sprite> FindInAtlas(int atlas, const std::string& name) const;
    // The name to look up: the current language's copy where one exists.
    std::string LanguageVariant(int atlas, const std::string& name) const;
    std::shared_ptr<engine::Sprite> Missing(const std::string& name, bool isNullCheck) const;
    std::shared_ptr<const engine::SkeletonData> SpineAt(int index);
};
