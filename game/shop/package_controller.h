#pragma once
// The timed package offers of scene "Main". Four activity counters (general
// "package_" + HARVEST, ROAST, CATCH_OOL or SPECIAL_SHOP) decide when one of
// ten kits is offered: the offer popup opens once when its rule first holds
// (general "packageTime_" + kit written with the offer's end), the timed
// kits then run 12 hours with a countdown icon over the area or the special
// shop, and two kits come back once more at a count of 100 ("packageTimeRe_").
// An owned kit is never offered or shown again. Buying goes through the
// purchase manager.
//
// How it fails: a counter that holds no number reads 0 (written back as "0")
// and is raised to 1, logged; a stamp that cannot be read counts as no time
// left; a kit missing from the item table is never offered or shown. Timers
// run on the engine's frame time, so a shop's game-time pause does not stop
// them; when the game comes back to the foreground they are recomputed from
// their stamps, so time spent outside the game counts too.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/singleton.h"
#include "game/items/item_manager.h"

class PackageUI;

// What the offers ask of the tutorials, which sit above the shops. Unbound,
// the least default below answers.
class PackageTutorials {
public:
    static constexpr const char* kServiceName = "PackageTutorials";
    virtual ~PackageTutorials() = default;
    // Whether every tutorial that may still start is done (kit_heart's rule).
    virtual bool Clear_AllTuto() { return false; }
};

class PackageController : public Singleton<PackageController> {
    ENGINE_COMPONENT(PackageController, engine::Component)
public:
    // The activities; only the first four count. Their names are saved keys.
    enum class TYPE { HARVEST = 0, ROAST = 1, CATCH_OOL = 2, SPECIAL_SHOP = 3, TUTO = 4 };
    // The kits; each name is the kit's variable name and product id.
    enum class Packages {
        kit_heart = 0, kit_startertea2, kit_greentea50, kit_soul50, kit_startertime1, kit_startertime2,
        kit_startertime3, kit_specialshop1, kit_specialshop2, kit_specialshop3
    };
    static constexpr int kCounters = 4;
    static constexpr int kPackages = 10;
    static constexpr float kOfferSeconds = 43200.0f;
    // Element of m_packageUI: the special shop's icon, then the area's.
    static constexpr int kSpecialShopIcon = 0;
    static constexpr int kAreaIcon = 1;

    static std::string TypeName(TYPE type);
    static std::string PackageName(Packages package);
    static std::optional<Packages> PackageNamed(const std::string& name);
    static std::optional<TYPE> TypeNamed(const std::string& name);
    // True for the ten kit names, exactly.
    static bool Is_Package(const std::string& name);

    // ---- counters ----------------------------------------------------------
    void Get_CurrentCount();
    int Get_Count_fromSaveData(TYPE type);
    // Raises the counter by one, saves it, re-applies the offers and shows
    // the activity's icon.
    void Set_Count_fromSaveData(TYPE type);
    int Get_Count(TYPE type) const;

    // ---- timers ------------------------------------------------------------
    // Loads the ten timers from their stamps.
    void Get_Time();
    float Get_Time_fromSaveData(Packages package);
    float Get_Time(Packages package) const;

    // ---- offers ------------------------------------------------------------
    void Set_Times();
    void Set_DisplayTime(const std::string& name);
    void Set_Time(Packages package, float seconds, bool canRe);
    bool Can_Display_Package_forStore(const std::string& name);

    // The offer popup about a kit: the currency shop's price or, without a
    // row, the item's own prices ("simplepopup97"); timed offers use
    // "simplepopup86", the others "simplepopup85". False when none opened.
    static bool Open_OfferPopup(const ItemManager::ItemInfoPtr& item, bool timed, std::function<void()> buy);

    // ---- icons -------------------------------------------------------------
    void Init_PackageUI(TYPE type, bool flag);
    void Refresh_UI() { Init_PackageUI(m_type, false); }
    void Clear_UI();
    void Buy_CurrencyItem();

    std::array<int, kCounters> m_nums{};
    std::array<float, kPackages> m_times{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<engine::Handle<PackageUI>> m_packageUI;
    TYPE m_type = TYPE::TUTO;
    ItemManager::ItemInfoPtr m_info;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    bool RuleHolds(Packages package);
    bool Owned(const std::string& name);
    void Offer(const std::string& key, Packages package, float seconds);
    // Back from the background: timers and shown countdowns from their stamps.
    void Recompute_Times();
};

// One countdown icon of a kit. Tapping it opens the kit's offer popup.
class PackageUI : public engine::Component {
    ENGINE_COMPONENT(PackageUI, engine::Component)
public:
    void Init_PackageUI(bool active, PackageController::Packages package, float seconds);
    void SetTimerText(float seconds);
    // "hh:mm:ss", the whole seconds left plus one carried up; "" at 0 or less.
    static std::string TimerText(float seconds);
    void OnClick();
    void Buy_CurrencyItem();
    // After a purchase: one fixed step, the icons hidden, one more, the
    // activity's icon again (an owned kit no longer shows). Runs on the
    // controller, since hiding this icon would stop a routine of its own.
    static engine::Routine RefreshTick();

    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Text> m_text;
    ItemManager::ItemInfoPtr m_itemInfo;
    PackageController::Packages m_type = PackageController::Packages::kit_heart;
    float m_time = 0.0f;
    bool m_isUseTime = false;

public:  // life cycle
    void Update() override;
};
