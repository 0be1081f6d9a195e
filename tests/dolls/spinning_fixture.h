#pragma once
// Scene "Main" with a small spinning screen under the canvas
// (tests/data/spinning/SpinningFixture.json: the wool and thread inputs, the
// two seats, each with its list, the resting thumbnail and the two hp
// sliders), the spinning hooks and the shop recorded. The screen is the
// shipped UI_Spinning; the tests set its spinning and auto flags themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/dolls/shop_recording_scene.h"
#include "tests/support/test_support.h"

namespace spinning_fixture {

inline constexpr const char* kScreen = "Canvas/SpinningFixture";
inline constexpr const char* kWool = "Canvas/SpinningFixture/WoolSlot";
inline constexpr const char* kThread = "Canvas/SpinningFixture/ThreadSlot";
inline constexpr const char* kHelp = "Canvas/SpinningFixture/HelpSeat";
inline constexpr const char* kBuff = "Canvas/SpinningFixture/BuffSeat";

inline const std::vector<std::string> kBunnyPapers = {"paper_head_1", "paper_body_1", "paper_ear_1", "paper_leg_1",
                                                      "paper_tail_1"};

}  // namespace spinning_fixture

class SpinningScene : public ShopRecordingScene {
protected:
    void SetUp() override {
        ShopRecordingScene::SetUp();
        UseFixtureTemplate();
        m_previousHooks = Provided<SpinningHooks>::Bind(&hooks);
    }
    void TearDown() override {
        Provided<SpinningHooks>::Bind(m_previousHooks);
        ShopRecordingScene::TearDown();
    }

    // Launches and puts the screen under the canvas; every wool and thread unowned.
    UI_Spinning& Build() {
        Launch();
        engine::GameObject* screen =
            engine::Instantiate(engine::Resources::LoadTemplate("SpinningFixture"), H().Find("Canvas")->transform());
        screen->SetName("SpinningFixture");
        screen->SetActive(true);
        ItemManager* items = ItemManager::instance();
        for (const char* sub : {"Soul", "thread"})
            for (int code : items->Get_ItemCodes_By_SubCategory(sub, false)) items->Remove_Item(code);
        H().Step();
        m_screen = screen->GetComponent<UI_Spinning>();
        return Screen();
    }
    UI_Spinning& Screen() { return *m_screen.get(); }

    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(H().Tap(path, &error)) << error;
        H().Step(2);
    }
    // A press and release on a list's centre: a choice of its centred cell.
    void Release(const std::string& listPath) {
        const engine::Vector3 p = H().Find(listPath)->transform()->position();
        H().PointerDown({p.x, p.y});
        H().Step();
        H().PointerUp({p.x, p.y});
        H().Step();
    }

    static int Code(const std::string& name) { return shelf_paths::Code(name); }
    static void Own(const std::string& name, int count) { shelf_paths::Own(name, count); }
    // A doll saved under `key`: set 1's papers in one thread ("thread_27"
    // makes set doll Doll_1; mixing in "thread_18" makes no set doll).
    static void SaveDoll(const std::string& key, int hp, bool setDoll, bool locked = false) {
        std::vector<int> papers, threads;
        for (size_t i = 0; i < spinning_fixture::kBunnyPapers.size(); ++i) {
            papers.push_back(Code(spinning_fixture::kBunnyPapers[i]));
            threads.push_back(Code(setDoll || i != 2 ? "thread_27" : "thread_18"));
        }
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Doll " + key, papers, threads, hp, locked));
    }
    static std::optional<SaveManager::SaveDollInfo> Doll(const std::string& key) {
        return SaveManager::instance()->Get_SaveDollInfo(key);
    }
    // The shelf index and screens read the records again, as after a restart.
    void ReloadShelf() {
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
    }
    template <class T>
    T& At(const std::string& path) {
        T* found = Get<T>(path);
        if (!found) throw std::runtime_error("no " + path);
        return *found;
    }
    std::vector<std::string> Entries(const std::string& listPath) {
        std::vector<std::string> names;
        for (const auto& entry : At<SelectScroll_Spin>(listPath).m_itemObjectList)
            if (engine::GameObject* go = entry.get()) names.push_back(go->name());
        return names;
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    static std::string ToastText(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
    bool Called(const std::string& call) const {
        for (const std::string& c : hooks.m_calls)
            if (c == call) return true;
        return false;
    }

    SpinningHooks hooks;

private:
    // A data folder like the shipped one with the fixture among its templates.
    void UseFixtureTemplate() {
        namespace fs = std::filesystem;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-spinning-data");
        fs::create_directories(data / "Templates");
        for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
            if (entry.path().filename() != "Templates")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "Templates"))
            fs::create_symlink(entry.path(), data / "Templates" / entry.path().filename());
        fs::copy_file(fs::path(CAFE_TEST_DATA_DIR) / "spinning" / "SpinningFixture.json",
                      data / "Templates" / "SpinningFixture.json");
        m_options.dataDir = data.string();
    }

    engine::Handle<UI_Spinning> m_screen;
    SpinningHooks* m_previousHooks = nullptr;
};
