/*
 * Runs the script commands that open reward cards, answering nothing when the words are not one of
 * its forms. RewardPopupCommand picks a handler by the first word; the handler checks its
 * arguments, looks up what it needs, and passes it to PopupManager. The handlers turn the
 * manager's yes or no into an error text, where an empty string means the card opened.
 */
#include "game/ui/popups/notice_script.h"

#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using Args = std::vector<std::string>;

// The first argument is the command word, so codes start at index 1. One bad code stops the
// command before anything opens.
std::string Got(const Args& a) {
    std::vector<int> codes;
    for (size_t i = 1; i < a.size(); ++i) {
        int code = 0;
        if (!engine::TryParseInt(a[i], code)) return "popup got: CODE is a whole number, not " + a[i];
        codes.push_back(code);
    }
    if (codes.empty()) return "popup got CODE...";
    PopupManager* popups = PopupManager::instance();
    const std::string title = popups->GetOutputContext("system_0247");
    // A single code takes the overload for one item, and two or more go as a list.
    const bool shown = codes.size() == 1
                           ? popups->Initiate_GettingPopup(title, "system_0233", codes.front(),
                                                           PopupNotice::POPUP_TYPE::NORMAL)
                           : popups->Initiate_GettingPopup(title, "system_0233", codes,
                                                           PopupNotice::POPUP_TYPE::NORMAL, "");
    return shown ? "" : "no acquisition card in the scene";
}

// The workshop's paper pictures: tail, leg, body, head, ear, from a record's
// head, body, ear, leg, tail.
std::vector<std::string> PaperPictures(const SaveManager::SaveDollInfo& doll) {
    std::vector<std::string> names;
    ItemManager* items = ItemManager::instance();
    // The list has five entries whatever the record holds: a record with two parts looks up code 0
    // for the other three, and an unknown code gives an empty name, so positions never shift.
    for (size_t part : {4u, 3u, 1u, 0u, 2u}) {
        const int code = part < doll.m_iPartsCodes.size() ? doll.m_iPartsCodes[part] : 0;
        ItemManager::ItemInfoPtr info = items->Get_ItemInfo(code);
        names.push_back(info ? info->m_strMainSpriteName : "");
    }
    return names;
}

// Reads a[0] unchecked; RewardPopupCommand calls it only after matching that word.
std::string DollCard(const Args& a) {
    if (a.size() != 2) return std::string("popup ") + a[0] + " KEY";
    const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(a[1]);
    if (!doll) return "no saved doll " + a[1];
    PopupManager* popups = PopupManager::instance();
    if (a[0] == "doll") return popups->Initiate_GettingPopupDisplay_Doll(a[1], *doll, false)
                                   ? ""
                                   : "no acquisition card in the scene";
    popups->SetCantTurnOff(true);
    return popups->Initiate_GettingPopup_Doll(a[1], "", PaperPictures(*doll), {}, "", doll->m_hp >= 0, false, true)
               ? ""
               : "no acquisition card in the scene";
}

}  // namespace

std::optional<std::string> RewardPopupCommand(const Args& a) {
    const std::string kind = a.empty() ? "" : a[0];
    if (kind == "got") return Got(a);
    if (kind == "name" || kind == "doll") return DollCard(a);
    // An extra word after "roulette" makes it no form of this command.
    if (kind == "roulette" && a.size() == 1) {
        PopupManager::instance()->Init_RandomRoullet(
            [](int code) { engine::Debug::Log("roulette reward " + std::to_string(code)); });
        return "";
    }
    return std::nullopt;
}
