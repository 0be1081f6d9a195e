// Serving and payment: a drink or a doll handed over, its price, the
// reactions and rewards it earns, and the drink dressed on the customer's cup.
#include "game/hall/hall_customer.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/skeleton/skeleton.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer_detail.h"
#include "game/hall/hall_services.h"
#include "game/hall/inventory.h"
#include "game/hall/serving_services.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"

using namespace hall_customer_detail;

namespace {
using Feel = Hall_Customer::Feel;
using Menu_Check = Hall_Customer::Menu_Check;
using Daily = ServingServices::Daily;

ServingServices& Reports() { return Provided<ServingServices>::Get(); }
bool TutorialRuns() { return Provided<TutorialHooks>::Get().IsTuto(); }
void Daily_Count(Daily type, const std::string& name) { Reports().Increase_RequireCount_Daily(type, name, 1); }

constexpr const char* kHeartTea = "HeartTea_1";

bool IsSpecialDrink(const std::string& name) {
    return IsOneOf(name, {"BraveTea_1", "BraveTea_2", "SincerityTea_1", "SincerityTea_2", "SupportTea_1",
                          "SupportTea_2", kHeartTea});
}

// ServedPrice multiplies the base price by this share; a value outside the four moods falls
// through to 1.0, the plain price.
float MoodFactor(Feel feel) {
    switch (feel) {
        case Feel::SATISFY: return 1.1f;
        case Feel::SMILE: return 1.0f;
        case Feel::ANNOYING: return 0.9f;
        case Feel::ANGRY: return 0.6f;
    }
    return 1.0f;
}

// One in ten: the extra heart of a happy serve and of Hana's presents.
bool LuckyDraw() { return engine::Random::Range(0, 100) <= 9; }

UI_Main* MainScreen() { return UIManager::instance()->UI_MAIN(); }

bool HasSlotEntry(const engine::Skin& skin, int slot) {
    const auto entries = skin.GetEntries();
    return std::any_of(entries.begin(), entries.end(), [slot](const engine::Skin::Entry& e) { return e.slotIndex == slot; });
}

// A set doll handed over uses up one of its set item, never below none.
void Use_SetItem(const SaveManager::SaveDollInfo& doll) {
    // The answer doubles as the item code of the set; 0 or less means the doll belongs to none and
    // nothing is used up.
    const int code = Provided<DollJudge>::Get().JudgeSetDoll(doll);
    if (code <= 0) return;
    auto info = ItemManager::instance()->Get_ItemInfo(code);
    if (!info || info->m_iItemCount <= 0) {
        engine::Debug::Log("Hall_Customer: no set item " + std::to_string(code) + " left to use for the doll");
        return;
    }
    ItemManager::instance()->Remove_Item(code, 1);
}
}  // namespace

// The cup's use price counts twice, the mood scales the sum, and a wrong drink halves the result,
// with a return to integers after each product. With a drink at 1000 and a cup at 100 the base is
// 1200: a SATISFY customer with the right drink pays 1320, an ANGRY one with the wrong drink 720
// halved, so 360.
int Hall_Customer::ServedPrice(int drinkPrice, int cupUsePrice, Feel feel, bool isRight) {
    const int base = drinkPrice + 2 * cupUsePrice;
    int price = engine::FloatToInt(static_cast<float>(base) * MoodFactor(feel));
    if (!isRight) price = engine::FloatToInt(static_cast<float>(price) * 0.5f);
    return price;
}

// Sprite names are compared without their last two characters. Served Mint_1 against ordered
// Mint_2 shares the stem Mint, and the 2 ending the order gives Miss_Ice; another ending gives
// Miss_Hot. Different stems give Miss_Tea, and so does a name shorter than two characters, such as
// the empty one Serve_Menu passes when the order has no item record.
Hall_Customer::Menu_Check Hall_Customer::MissCheck(const std::string& served, const std::string& ordered) {
    if (served.size() < 2 || ordered.size() < 2) return Menu_Check::Miss_Tea;
    if (served.substr(0, served.size() - 2) != ordered.substr(0, ordered.size() - 2)) return Menu_Check::Miss_Tea;
    return ordered.back() == '2' ? Menu_Check::Miss_Ice : Menu_Check::Miss_Hot;
}

// The slot must hold a drink and no doll, and the seat must be in WAIT without a quest or story.
// On false nothing was handed over and the slot stays selected.
bool Hall_Customer::Customer_Tea_Get(Item_InventorySlot& slot) {
    if (slot.TEA_CODE() <= 0 || slot.DOLL_INFO() || m_eState != State::WAIT || m_isQuest || m_isStory) return false;
    if (m_iDishesCode == 0) m_iDishesCode = ItemCode("Tea_dishes");
    if (slot.TEA_CODE() == m_iDishesCode) return false;
    // With no drink on order (code 0 or less) the drink goes over as a present; otherwise an exact
    // code match counts as right, which Take_Drink can still overrule for the heart tea.
    if (!Serve_Menu(slot.CUP_CODE(), slot.TEA_CODE(), slot.TEA_CODE() == m_iMenuCode, m_iMenuCode <= 0)) return false;
    if (UI_Main* main = MainScreen()) main->ItemSlotSelect_End();
    return true;
}

// The served drink, not the order, tells whether a present would wipe an
// unpaid price.
bool Hall_Customer::RefusesPresent() const {
    if (m_isTakePresent) return true;
    // Take_Present sets the price to 0, so an owed price must block it. While a doll is on order
    // and no drink has been served, m_iTeaCode is not above 0 and a leftover price does not block.
    return m_iMenuPrice > 0 && (m_strDollCode.empty() || m_iTeaCode > 0);
}

bool Hall_Customer::Serve_Menu(int cupCode, int teaCode, bool isRight, bool isPresent) {
    if (m_isQuest || m_isStory) return true;
    if (isPresent && RefusesPresent()) return false;
    ItemManager* items = ItemManager::instance();
    const auto tea = items->Get_ItemInfo(teaCode);
    const auto cup = items->Get_ItemInfo(cupCode);
    // Both records are needed for the price and the sprites. No field has changed up to here, so a
    // refused or failed serve leaves the seat as it was.
    if (!tea || !cup) {
        engine::Debug::Log("Hall_Customer: drink " + std::to_string(teaCode) + " in cup " + std::to_string(cupCode) +
                           " is not in the item table; not served");
        return false;
    }
    const auto ordered = items->Get_ItemInfo(m_iMenuCode);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    m_iCupCode = cupCode;
    m_iTeaCode = teaCode;
    m_iMenuPrice = tea->m_iPriceDollar + 2 * cup->m_iUsePrice;
    if (isPresent) Take_Present(*tea);
    else isRight = Take_Drink(*tea, *cup, isRight);
    // Dress_Cup re-initializes the skeleton and clears its tracks, so it has to run before
    // Change_State queues the drinking animations; afterwards it would wipe them.
    Dress_Cup(*cup, *tea);

    if (isPresent) m_eMenuCheck = tea->m_strSubCategory == "specialtea" ? Menu_Check::SpecialPresent : Menu_Check::Present;
    else if (isRight) m_eMenuCheck = m_eFeel == Feel::SATISFY ? Menu_Check::Happy_tea : Menu_Check::Good_tea;
    else m_eMenuCheck = MissCheck(tea->m_strMainSpriteName, ordered ? ordered->m_strMainSpriteName : "");

    Init_ReactChatBox(m_eMenuCheck);
    // Enter_Eat compares m_iMenuCode with m_iTeaCode to pick the animation, so the order must
    // still stand here and is cleared only further down.
    Change_State(State::EAT);
    if (UI_Main* main = MainScreen()) main->Inventory_Select_Empty();
    Reports().Check_Condition(ServingServices::Tuto::SELL_ANY_TEA, 1, true);
    if (m_iMenuCode > 0 && m_iMenuCode == ItemCode("FreshLeaf_1"))
        Reports().Check_Condition(ServingServices::Tuto::FRESH_TEA, 1, true);
    if (TutorialRuns()) Change_State(State::Dirty);
    // From here -1 stands for no drink on order: Step_Wait tests for exactly that value to let a
    // customer leave after a doll. The save below is needed because Change_State saved while the
    // old code was still set.
    m_iMenuCode = -1;
    Save_Customer();
    return true;
}

// A present costs nothing, so the price Serve_Menu has just set goes back to 0, and the gauge
// rises by 1. For hana, one of the drinks named below adds Hana_Reward with its 2, making 3 in
// all.
void Hall_Customer::Take_Present(const ItemManager::ItemInfo& tea) {
    const std::string& name = tea.m_strVariableName;
    Daily_Count(Daily::Gift, name);
    m_iMenuPrice = 0;
    Set_PresentInfo(name, "");
    Set_PresentInfo(name, "Chat");
    if (CustomerName() == "hana") {
        QuestQueries& quests = Provided<QuestQueries>::Get();
        if (IsOneOf(name, {"BraveTea_1", "BraveTea_2"})) {
            quests.Check_ClearQuest("NQuest_0015");
            Hana_Reward("presentHana_BraveTea");
        } else if (IsOneOf(name, {"SincerityTea_1", "SincerityTea_2"})) {
            quests.Check_ClearQuest("NQuest_0017");
            Hana_Reward("presentHana_SincerityTea");
        } else if (IsOneOf(name, {"SupportTea_1", "SupportTea_2"})) {
            quests.Check_ClearQuest("NQuest_0016");
            Hana_Reward("presentHana_SupportTea");
        }
    }
    if (IsSpecialDrink(name)) Add_ToBook(tea.m_iItemCode, tea.m_iItemCode, tea.m_strMainSpriteName);
    Daily_Count(Daily::Gift, "cup_silhouette");
    Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0025");
    m_fTimeDelta = m_fOrderTimeOne;
    if (auto* hall = m_area_Hall.get()) hall->Increase_Buff(1);
}

void Hall_Customer::Give_Heart() {
    ItemManager::instance()->SetHeart(engine::SaturatingAdd32(ItemManager::instance()->Heart(), 1));
    Instantiate_Toast("Heart", 1);
}

// The counter is recorded before the chapters are asked about, so a chapter that depends on it can
// open on this very present. The loop does not stop at the first hit; several chapters may be set
// up in one pass.
void Hall_Customer::Hana_Reward(const std::string& counter) {
    if (LuckyDraw()) Give_Heart();
    if (auto* hall = m_area_Hall.get()) hall->Increase_Buff(2);
    RewardStory& story = Provided<RewardStory>::Get();
    story.Set_HanaData("HanaStory_7_title", counter);
    for (int n = 7; n <= 10; ++n) {
        const std::string chapter = "HanaStory_" + std::to_string(n) + "_title";
        if (story.CanDisplayStory("hana", chapter))
            if (UI_Main* main = MainScreen()) main->Init_StoryWidget(chapter);
    }
}

// Returns whether the drink counts as the right one.
bool Hall_Customer::Take_Drink(const ItemManager::ItemInfo& tea, const ItemManager::ItemInfo& cup, bool isRight) {
    const bool heartTea = tea.m_strVariableName == kHeartTea;
    int drinkPrice = tea.m_iPriceDollar;
    // Heart tea fits whatever was ordered. It is charged at the ordered drink's price, or its own
    // when the order has no record, in the SATISFY mood: an order at 1000 with a cup at 100 brings
    // 1200 times 1.1, or 1320. Its code replaces the order's so that Enter_Eat sees a match.
    if (heartTea) {
        m_eFeel = Feel::SATISFY;
        if (auto ordered = ItemManager::instance()->Get_ItemInfo(m_iMenuCode)) drinkPrice = ordered->m_iPriceDollar;
        m_iMenuCode = tea.m_iItemCode;
        isRight = true;
    }
    m_iMenuPrice = ServedPrice(drinkPrice, cup.m_iUsePrice, m_eFeel, isRight);
    Area_Hall* hall = m_area_Hall.get();
    // A wrong drink is still charged, at half price, but it lowers the gauge by 1 and counts only
    // as AnyServe, without stars or a book page.
    if (!isRight) {
        if (hall) hall->Decrease_Buff(1);
        Daily_Count(Daily::AnyServe, tea.m_strVariableName);
        return false;
    }
    const bool season = !Provided<SeasonService>::Get().CurrentSeasonCode().empty();
    auto stars = [&](int count) {
        if (!season) return;
        Instantiate_Toast("Star", count);
        Reports().Get_Star(count);
    };
    switch (m_eFeel) {
        case Feel::SATISFY:
            if (hall) hall->Increase_Buff(2);
            // The draw stands first, so it is made for heart tea too, though heart tea cannot win
            // a heart here.
            if (LuckyDraw() && !heartTea) {
                ItemManager::instance()->SetHeart(engine::SaturatingAdd32(ItemManager::instance()->Heart(), 1));
                if (UI_Main* main = MainScreen()) main->Instantiate_Toast("Heart", 1);
            }
            stars(2);
            break;
        case Feel::SMILE:
            if (hall) hall->Increase_Buff(1);
            stars(1);
            break;
        case Feel::ANNOYING:
            if (hall) hall->Increase_Buff(1);
            break;
        case Feel::ANGRY:
            if (hall) hall->Decrease_Buff(1);
            break;
    }
    Set_RequiretInfo(tea.m_strVariableName, "");
    Set_RequiretInfo(tea.m_strVariableName, "Chat");
    Set_RequiretInfo("음료", "Chat");
    Daily_Count(Daily::Serve, tea.m_strVariableName);
    Daily_Count(Daily::AnyServe, tea.m_strVariableName);
    Add_ToBook(Provided<KitchenMenu>::Get().Get_Recipe_BookCode(tea.m_iItemCode), tea.m_iItemCode,
               tea.m_strMainSpriteName);
    return true;
}

// A code below 1 means there is no page, and a page already saved ends the call, so the popup
// comes once per page. Standard exceptions stop here, so trouble with the book cannot keep
// Serve_Menu from finishing the serve.
void Hall_Customer::Add_ToBook(int bookCode, int teaCode, const std::string& teaSprite) {
    try {
        SaveManager* save = SaveManager::instance();
        if (bookCode < 1 || save->Book_Contain("Tea", bookCode)) return;
        save->Save_BookInfo("Tea", bookCode);
        UIManager::instance()->SetActive_NewIcon_inNote(UI_Book::BOOK_TYPE::ITEM, true, bookCode);
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0025"), "toast_0034", teaCode,
                                      PopupManager::POPUP_TYPE::TEA, {"cup_back", "cup_top", teaSprite, "cup_0"});
    } catch (const std::exception&) {
        engine::Debug::Log("차 도감 에러");
    }
}

// The drink shows on the customer's own cup: a skin of the base skin's
// attachments with the cup, the drink and the cup's tail remapped.
void Hall_Customer::Dress_Cup(const ItemManager::ItemInfo& cup, const ItemManager::ItemInfo& tea) {
    engine::SkeletonHost* spine = Spine();
    if (!spine) return;
    try {
        spine->Initialize(true);
        spine->state().ClearTracks();
        engine::Skeleton& skeleton = spine->skeleton();
        const std::string season = Provided<SeasonService>::Get().CurrentSeasonCode();
        std::shared_ptr<const engine::Skin> base =
            season.empty() ? nullptr : skeleton.FindSkin("season_skin/" + season);
        if (!base) base = skeleton.FindSkin("normal");
        if (!Set_CupSkin(base, cup.m_strMainSpriteName, tea.m_strMainSpriteName, cup.m_strMainSpriteName + "_tail"))
            return;
        // Slots may keep the attachments they had until the setup pose is applied again, so this
        // follows the skin change; the animation is then laid over it.
        skeleton.SetSlotsToSetupPose();
        skeleton.ApplyAnimationState();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Hall_Customer: the cup cannot be dressed: ") + e.what());
    }
}

// A "custom skin" copied from the base skin, its cup slots showing these
// kitchen sprites; false, with a log line, when the skeleton has no base skin.
bool Hall_Customer::Set_CupSkin(const std::shared_ptr<const engine::Skin>& base, const std::string& cupSprite,
                                const std::string& teaSprite, const std::string& tailSprite) {
    engine::SkeletonHost* spine = Spine();
    if (!spine) return false;
    if (!base) {
        engine::Debug::Log("Hall_Customer: " + CustomerName() + " has no \"normal\" skin; the cup stays plain");
        return false;
    }
    engine::Skeleton& skeleton = spine->skeleton();
    // The remap works on a copy, because the base skin is shared and must keep its own cup.
    std::shared_ptr<engine::Skin> custom = skeleton.CopySkin(*base, "custom skin");
    auto* renderer = m_spine.get();
    const auto material = renderer ? renderer->sharedMaterial() : nullptr;
    const std::string materialName = material ? material->name() : "";
    const std::pair<const char*, std::string> remaps[] = {
        {"cup_cup", cupSprite}, {"tea", teaSprite}, {"cup_tail", tailSprite}};
    for (const auto& [slotName, spriteName] : remaps) {
        const int slot = skeleton.FindSlotIndex(slotName);
        if (slot < 0) continue;
        auto sprite = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, spriteName);
        if (!sprite) continue;
        spine->BindSprite(sprite);
        // Art that keeps the cup in the default skin remaps that one.
        std::shared_ptr<const engine::Skin> source = base;
        if (!HasSlotEntry(*base, slot)) source = skeleton.FindSkin("default");
        if (!source) continue;
        // Each attachment of the slot is cloned with the new sprite and stored under its old entry
        // name, so animations that switch attachments by name find the new picture.
        for (const engine::Skin::Entry& entry : source->GetEntries()) {
            if (entry.slotIndex != slot || !entry.attachment) continue;
            const engine::Vector2 size = sprite->size();
            custom->SetAttachment(slot, entry.name,
                                  entry.attachment->CloneWithSprite(sprite->name, size.x, size.y, sprite->pivot.x,
                                                                    sprite->pivot.y, materialName, false));
        }
    }
    skeleton.SetSkin(custom);
    skeleton.UpdateWorldTransform();
    return true;
}

bool Hall_Customer::Customer_Doll_Get(Item_InventorySlot& slot) {
    if (!slot.DOLL_INFO() || m_eState != State::WAIT || m_isQuest || m_isStory) return false;
    const SaveManager::SaveDollInfo doll = *slot.DOLL_INFO();
    if (!m_strDollCode.empty()) {
        // Slot key and name must both match. A right doll with no hp left is paid at once, one
        // with hp left is paid by Effect_Tick, and a wrong one brings no money but is still handed
        // over.
        m_isRightDoll = doll.m_strSlotKey == m_strDollCode && doll.m_strDollName == m_strDollName;
        if (m_isRightDoll && doll.m_hp <= 0) {
            const int price = Hall_BillPopupUI::Calculate_DollPrice(doll);
            ItemManager::instance()->SetDollar(engine::SaturatingAdd32(ItemManager::instance()->Dollar(), price));
            Reports().Increase_RequireCount_Daily(Daily::Earn, "Dollar", price);
            Instantiate_Toast("Dollar", price);
        } else if (m_isRightDoll) {
            StartRoutine(Effect_Tick());
        }
        Serve_Doll(doll);
    } else {
        const Hall_Coster* coster = m_coster.get();
        // As a present, a doll is accepted only if none was taken yet, the coaster holds no doll
        // and the feature is open.
        if (m_isTakePresent || (coster && coster->Has_Doll()) || !Visit().CanUseHere(kGiveDollFeature)) return false;
        const int set = Provided<DollJudge>::Get().JudgeSetDoll(doll);
        if (set > 0)
            if (auto info = ItemManager::instance()->Get_ItemInfo(set)) {
                const std::string name = (doll.m_hp > 0 ? "Spe_" : "") + info->m_strVariableName;
                Set_PresentInfo(name, "");
                Set_PresentInfo(name, "Chat");
            }
        Present_Doll(doll);
        Daily_Count(Daily::Gift, "doll_silhouette");
        Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0024");
    }
    if (UI_Main* main = MainScreen()) main->ItemSlotSelect_End();
    return true;
}

bool Hall_Customer::Customer_Doll_Get() { return Serve_Doll(); }

// What every hand-over shares: the ten codes, the coaster, the locker back
// and the set item used up.
void Hall_Customer::Hand_Doll(const SaveManager::SaveDollInfo& doll) {
    // Places 0 to 4 hold the parts, 5 to 9 the threads. Zeroing first means short lists leave no
    // old codes behind: two parts and one thread fill places 0, 1 and 5.
    std::fill(m_iDollCodes.begin(), m_iDollCodes.end(), 0);
    for (int i = 0; i < 5; ++i) {
        if (i < static_cast<int>(doll.m_iPartsCodes.size())) m_iDollCodes[i] = doll.m_iPartsCodes[i];
        if (i < static_cast<int>(doll.m_iThreadCodes.size())) m_iDollCodes[5 + i] = doll.m_iThreadCodes[i];
    }
    if (auto* coster = m_coster.get()) coster->Set_Coster(doll);
    Use_SetItem(doll);
}

// The wanted code and name are cleared only after Change_State, because Enter_Take tells a wrong
// doll from a present by the order still being there.
bool Hall_Customer::Serve_Doll(const SaveManager::SaveDollInfo& doll) {
    if (m_strDollCode.empty()) return false;
    m_isGetDoll = true;
    Hand_Doll(doll);
    Change_State(State::TAKE);
    m_strDollCode.clear();
    m_strDollName.clear();
    Set_RequiretInfo("인형", "");
    Set_RequiretInfo("인형", "Chat");
    if (doll.m_isLock) ItemManager::instance()->Add_Item(ItemCode("item_dolllocker"), 1);
    Daily_Count(Daily::doll, "doll_silhouette");
    Save_Customer();
    Reports().Check_DollRandomQuest();
    return true;
}

// Hands over the wanted doll from its save record, without an inventory slot. If there is no
// record, the order is left standing.
bool Hall_Customer::Serve_Doll() {
    if (m_strDollCode.empty()) return false;
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(m_strDollCode);
    if (!doll) {
        engine::Debug::Log("Hall_Customer: the wanted doll " + m_strDollCode + " has no record; not sold");
        return false;
    }
    Hand_Doll(*doll);
    if (doll->m_isLock) ItemManager::instance()->Add_Item(ItemCode("item_dolllocker"), 1);
    Daily_Count(Daily::doll, "doll_silhouette");
    m_strDollCode.clear();
    m_strDollName.clear();
    Set_RequiretInfo("인형", "");
    Set_RequiretInfo("인형", "Chat");
    // The doll was looked up by the order itself, so it is the right one. The flag must be set
    // before Change_State: the order is already cleared, and Enter_Take would otherwise treat the
    // doll as a present.
    m_isRightDoll = true;
    Change_State(State::TAKE);
    Save_Customer();
    return true;
}

// m_isRightDoll is cleared first because Enter_Take tests it before the empty order; left over
// from an earlier doll, it would give the reaction to an ordered one.
bool Hall_Customer::Present_Doll(const SaveManager::SaveDollInfo& doll) {
    m_isRightDoll = false;
    Hand_Doll(doll);
    Change_State(State::TAKE);
    m_fTimeDelta = m_fOrderTimeOne;
    m_strDollCode.clear();
    m_strDollName.clear();
    Area_Hall* hall = m_area_Hall.get();
    if (doll.m_hp < 0) {
        m_eMenuCheck = Menu_Check::Present;
        if (hall) hall->Increase_Buff(1);
    } else {
        m_eMenuCheck = Menu_Check::SpecialPresent;
        Provided<QuestQueries>::Get().Check_ClearQuest("NQuest_0014");
        Give_Heart();
        if (hall) hall->Increase_Buff(2);
    }
    Init_ReactChatBox(m_eMenuCheck);
    Save_Customer();
    Reports().Check_DollRandomQuest();
    return true;
}

engine::Routine Hall_Customer::Effect_Tick() {
    const int amount = engine::Random::Range(3000, 3500);
    ItemManager::instance()->SetDollar(engine::SaturatingAdd32(ItemManager::instance()->Dollar(), amount));
    Reports().Increase_RequireCount_Daily(Daily::Earn, "Dollar", amount);
    Instantiate_Toast("Dollar", amount);
    co_await engine::WaitForSeconds(0.4);
    Give_Heart();
}

void Hall_Customer::Get_SpecialDollPrice() { StartRoutine(Effect_Tick()); }
