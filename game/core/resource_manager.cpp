/*
 * Fills the sprite, skeleton and text-material tables once in Awake, then answers look-ups from
 * them. Whatever the scene already set is kept; only empty slots get packaged data. A sprite
 * request passes through Get_Sprite, which first redirects the two values that are not held
 * atlases, then picks the language copy, searches the atlas and leaves a miss to Missing.
 * Skeletons take only a file name in Awake and are loaded by SpineAt when first asked for. The
 * tables are indexed by enumerator value, so their order must follow the enums in the header.
 */
#include "game/core/resource_manager.h"

#include <array>

#include "engine/core/fields.h"
#include "engine/text/text.h"
#include "game/core/language_manager.h"

ENGINE_REGISTER(ResourceManager) {
    t.Field("m_atlases", &ResourceManager::m_atlases);
    t.Field("m_spriteNone", &ResourceManager::m_spriteNone);
    t.Field("CustomerSpine", &ResourceManager::CustomerSpine);
    t.Field("CustomerMaterial", &ResourceManager::CustomerMaterial);
    t.Field("matTextNormal", &ResourceManager::matTextNormal);
    t.Field("matTextGreen", &ResourceManager::matTextGreen);
    t.Field("matTextRed", &ResourceManager::matTextRed);
    t.Field("matTextWhite", &ResourceManager::matTextWhite);
    t.Field("matTextMain", &ResourceManager::matTextMain);
    t.Field("matTextBlack", &ResourceManager::matTextBlack);
}

namespace {

// Indexed by ATLAS value, so entry 5 must stay "Banner". Awake loads only the first kAtlasCount
// (16) names; the last three serve Get_AtlasName alone.
constexpr std::array<const char*, 19> kAtlasNames = {
    "Item_Doll", "Item_Harvest", "Item_Kitchen", "Item_SpecialShop", "Icon", "Banner", "Customer",
    "Harvest", "Interior", "Interior_Shadow", "Interior_Thumbnail", "HowTo", "UIButton", "Story",
    "HanaStory", "Item_Temp", "End", "Interior_Tex", "Item_Dummy"};

// Indexed by Customer value and also searched by name in Get_CustomerSpine, where the position
// found becomes the kind. It must keep the same order as kSpineFiles, which has one more entry for
// the fallback.
constexpr std::array<const char*, 15> kCustomerNames = {
    "Customer1", "Customer2", "Customer3", "Customer4",  "Customer5",  "Customer6", "Customer7", "Customer8",
    "Customer9", "Customer10", "Customer11", "Customer12", "QuestMan", "TutoMan",   "Hana"};

// Packaged skeletons, by kind, then the fallback.
constexpr std::array<const char*, ResourceManager::kSpineCount> kSpineFiles = {
    "customer1", "customer2",  "customer3",  "customer4", "customer5", "customer6", "customer7", "customer8",
    "customer9", "customer10", "customer11", "customer12", "questman", "tutoman",   "hana",      "customer_default"};

// The item atlases in the order an item-sprite search tries them.
constexpr std::array<ResourceManager::ATLAS, 5> kItemAtlases = {
    ResourceManager::ATLAS::Item_Doll, ResourceManager::ATLAS::Item_Harvest, ResourceManager::ATLAS::Item_Kitchen,
    ResourceManager::ATLAS::Item_SpecialShop, ResourceManager::ATLAS::Item_Temp};

constexpr const char* kNoneName = "None";

std::shared_ptr<engine::Material> TextMaterial(const char* name, engine::Color color) {
    auto m = engine::Material::Named(name);
    // A packaged material file wins over the built-in colour.
    if (!engine::Resources::FindFile(std::string("Materials/") + name, {".json"})) m->SetColor(color);
    return m;
}

}  // namespace

std::string ResourceManager::Get_AtlasName(ATLAS atlas) {
    const int i = static_cast<int>(atlas);
    // The test for negatives comes before the cast to size_t, which would turn -1 into a huge
    // index.
    return i >= 0 && i < static_cast<int>(kAtlasNames.size()) ? kAtlasNames[static_cast<size_t>(i)] : "";
}

std::string ResourceManager::Get_CustomerName(Customer kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(kCustomerNames.size()) ? kCustomerNames[static_cast<size_t>(i)] : "";
}

void ResourceManager::Awake() {
    // Gives the list exactly 16 slots: a shorter scene list is padded with null entries for the
    // loop to fill, and a longer one is cut.
    m_atlases.resize(kAtlasCount);
    for (int i = 0; i < kAtlasCount; ++i)
        if (!m_atlases[static_cast<size_t>(i)]) m_atlases[static_cast<size_t>(i)] = engine::Assets::LoadAtlas(kAtlasNames[static_cast<size_t>(i)]);
    // This one object stands for every miss, and Get_Sprite recognises a miss by comparing
    // pointers with it.
    if (!m_spriteNone) m_spriteNone = engine::Assets::Placeholder(kNoneName);

    // Skeletons load on first use: most scenes ask for a few kinds only.
    CustomerSpine.resize(kSpineCount);
    for (int i = 0; i < kSpineCount; ++i) {
        auto& ref = CustomerSpine[static_cast<size_t>(i)];
        // A slot where the scene gave a name or loaded data keeps it; only a wholly empty one
        // takes the packaged name.
        if (ref.name.empty() && !ref.data) ref.name = kSpineFiles[static_cast<size_t>(i)];
    }

    if (!matTextNormal) matTextNormal = TextMaterial("TextNormal", {0.36f, 0.25f, 0.2f, 1.0f});
    if (!matTextGreen) matTextGreen = TextMaterial("TextGreen", {0.27f, 0.6f, 0.31f, 1.0f});
    if (!matTextRed) matTextRed = TextMaterial("TextRed", {0.86f, 0.27f, 0.24f, 1.0f});
    if (!matTextWhite) matTextWhite = TextMaterial("TextWhite", {1.0f, 1.0f, 1.0f, 1.0f});
    if (!matTextMain) matTextMain = TextMaterial("TextMain", {0.55f, 0.35f, 0.22f, 1.0f});
    if (!matTextBlack) matTextBlack = TextMaterial("TextBlack", {0.0f, 0.0f, 0.0f, 1.0f});
}

// ---- sprites ---------------------------------------------------------------------------

std::shared_ptr<engine::Sprite> ResourceManager::FindInAtlas(int atlas, const std::string& name) const {
    // The limit is the list's real size, not kAtlasCount, so a look-up before Awake has filled it
    // finds nothing instead of reading past the end.
    if (atlas < 0 || atlas >= static_cast<int>(m_atlases.size())) return nullptr;
    const auto& a = m_atlases[static_cast<size_t>(atlas)];
    return a ? a->GetSprite(name) : nullptr;
}

std::string ResourceManager::LanguageVariant(int atlas, const std::string& name) const {
    // Two atlases are localised as a whole; in the others only names containing "thumbnail_" are.
    // With English set, "thumbnail_3" becomes "thumbnail_3_eng" if the atlas holds that sprite,
    // and otherwise stays "thumbnail_3".
    const bool localised = atlas == static_cast<int>(ATLAS::Banner) || atlas == static_cast<int>(ATLAS::Interior) ||
                           name.find("thumbnail_") != std::string::npos;
    if (!localised || atlas < 0 || atlas >= static_cast<int>(m_atlases.size())) return name;
    const auto& a = m_atlases[static_cast<size_t>(atlas)];
    if (!a) return name;
    std::string suffix;
    switch (LanguageManager::instance()->CURRENT_LANGUAGE()) {
        case LanguageManager::Language::eng: suffix = "_eng"; break;
        case LanguageManager::Language::jp: suffix = "_jp"; break;
        // Languages other than these two have no suffix and use the plain name.
        default: return name;
    }
    const std::string variant = name + suffix;
    // Checks that the copy exists before returning its name, so an untranslated picture falls back
    // to the plain one rather than counting as missing.
    for (const auto& s : a->sprites)
        if (s->name == variant) return variant;
    return name;
}

std::shared_ptr<engine::Sprite> ResourceManager::Missing(const std::string& name, bool isNullCheck) const {
    // The quiet path writes no log line, which lets a caller try several atlases in turn.
    if (isNullCheck) return nullptr;
    engine::Debug::Log("Resource Manager Didn't Has : " + name);
    return m_spriteNone;
}

std::shared_ptr<engine::Sprite> ResourceManager::Get_Sprite(ATLAS atlas, const std::string& name, bool isNullCheck) {
    const int index = static_cast<int>(atlas);
    // Both redirects must come before the range check, because their values, 17 and 18, lie beyond
    // the 16 held atlases. The category search calls back into this method, but only with real
    // item atlases, so the recursion ends after one level.
    if (atlas == ATLAS::Item_Dummy) return Get_Sprite_By_Category(CATEGORY::ITEM, name, false);
    if (atlas == ATLAS::Interior_Tex) return engine::Assets::LoadSprite("Tex/" + name);
    // End (16) lands here too. The result is null rather than the "none" sprite, since the atlas
    // itself is wrong and not just the name.
    if (index < 0 || index >= kAtlasCount) {
        engine::Debug::LogWarning("ResourceManager: no atlas " + std::to_string(index) + " for sprite '" + name + "'");
        return nullptr;
    }
    if (auto sprite = FindInAtlas(index, LanguageVariant(index, name))) return sprite;
    return Missing(name, isNullCheck);
}

std::shared_ptr<engine::Sprite> ResourceManager::Get_Sprite(ATLAS atlas, const std::string& name, bool* isFind) {
    auto sprite = Get_Sprite(atlas, name, false);
    // Null has to be tested as well as the "none" sprite, because a bad atlas value gives null
    // even without the null check. isFind itself may be null.
    if (isFind) *isFind = sprite && sprite != m_spriteNone;
    return sprite;
}

std::shared_ptr<engine::Sprite> ResourceManager::Get_Sprite_By_Category(CATEGORY category, const std::string& name,
                                                                        bool isNullCheck) {
    // Each try asks for null on a miss, so an atlas without the name neither logs nor returns the
    // "none" sprite, which would end the search early. The table's order settles duplicates: a
    // name in both Item_Doll and Item_Temp comes from Item_Doll. Other categories go straight to
    // the miss.
    if (category == CATEGORY::ITEM)
        for (ATLAS atlas : kItemAtlases)
            if (auto sprite = Get_Sprite(atlas, name, true)) return sprite;
    return Missing(name, isNullCheck);
}

// ---- skeletons ---------------------------------------------------------------------------

std::shared_ptr<const engine::SkeletonData> ResourceManager::SpineAt(int index) {
    if (index < 0 || index >= static_cast<int>(CustomerSpine.size())) return nullptr;
    // Taken by reference so that the loaded data stays in the table and the next request for this
    // kind reuses it.
    auto& ref = CustomerSpine[static_cast<size_t>(index)];
    // A failed load is not remembered, so the log names the missing file on every ask.
    if (!ref.data && !ref.name.empty()) ref.data = engine::SkeletonAssets::Load(ref.name);
    return ref.data;
}

std::shared_ptr<const engine::SkeletonData> ResourceManager::Get_CustomerSpine(Customer kind) {
    const int index = static_cast<int>(kind);
    // END is 15, which is also the fallback's slot (kSpineCount - 1), so this branch gives END the
    // same skeleton as SpineAt would, but with a warning.
    if (index < 0 || index >= static_cast<int>(Customer::END)) {
        engine::Debug::LogWarning("ResourceManager: no customer kind " + std::to_string(index) +
                                  "; the fallback skeleton stands in");
        return SpineAt(kSpineCount - 1);
    }
    return SpineAt(index);
}

std::shared_ptr<const engine::SkeletonData> ResourceManager::Get_CustomerSpine(const std::string& name) {
    // The whole name must match, so "customer12" is not taken for Customer1. "QUESTMAN" matches
    // entry 12, which loads "questman"; an unmatched name gets slot 15 without a log line.
    for (size_t i = 0; i < kCustomerNames.size(); ++i)
        if (engine::EqualsIgnoreCase(name, kCustomerNames[i])) return SpineAt(static_cast<int>(i));
    return SpineAt(kSpineCount - 1);
}

// ---- materials ---------------------------------------------------------------------------

std::shared_ptr<engine::Material> ResourceManager::GetMaterial(COLOR color) {
    // There is no default case, so values cast from outside the enum fall through to the log line
    // below. The black material has no enumerator and is reached through its field.
    switch (color) {
        case COLOR::NORMAL: return matTextNormal;
        case COLOR::GREEN: return matTextGreen;
        case COLOR::RED: return matTextRed;
        case COLOR::WHITE: return matTextWhite;
        case COLOR::MAIN: return matTextMain;
    }
    engine::Debug::Log("Get TextColor Material Input Data Error");
    return matTextNormal;
}
