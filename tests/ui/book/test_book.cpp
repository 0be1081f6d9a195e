// The note book: which teas its page lists and how a new one scrolls into
// view, the custom doll slots, a customer's story share and chapter boxes,
// the detail popup's slots, and the area locks when the book opens and closes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/story_manager.h"
#include "game/ui/book/book_chat_box.h"
#include "game/ui/book/book_customer_page.h"
#include "game/ui/book/book_doll_page.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/book/book_services.h"
#include "game/ui/book/book_tea_page.h"
#include "game/ui/book/item_popup_ui.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/widgets/item_ui.h"
#include "tests/support/test_support.h"
#include "tests/ui/main/main_scene_test.h"

using engine::Json;

namespace {

// The rules log their faults, which needs a running engine.
class BookRules : public ::testing::Test {
protected:
    // Options() empties and recreates a persistent folder named after the running test, so a test
    // never sees records saved by an earlier one.
    void SetUp() override { m_harness = std::make_unique<engine::Harness>(testing_support::Options()); }
    std::unique_ptr<engine::Harness> m_harness;
};
using BookTeaPage = BookRules;
using BookDollPage = BookRules;
using BookCustomerPage = BookRules;
using BookLocks = BookRules;

// Writes entries in list order as code plus "+" for found or "-" for not found, so {12 found, 13
// not} reads "12+ 13-" and an empty list reads "". Comparing the text checks codes, order and
// found marks at once.
std::string Show(const std::vector<book::BookEntry>& entries) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : " ") + std::to_string(e.code) + (e.found ? "+" : "-");
    return out;
}

// ---- the tea page ----------------------------------------------------------------

// Iced 11 is filed under hot 12's book code and comes first: each filter
// lists 12 from the row it keeps.
const char* kRecipes = R"([
  {"ItemCode": "11", "Book": "12", "HotnIce": "0"},
  {"ItemCode": "12", "Book": "12", "HotnIce": "1"},
  {"ItemCode": "13", "Book": "13"},
  {"ItemCode": "14", "Book": "14", "HotnIce": "1"},
  {"ItemCode": "14", "Book": "99", "HotnIce": "0"},
  {"ItemCode": "x",  "Book": "15"},
  {"ItemCode": "16"},
  {"ItemCode": "0",  "Book": "17"}
])";

// Of the eight rows only three book codes come out. The two rows filed under 12 merge, the second
// row of drink 14 (book code 99) is not listed under any filter, and rows with a non-numeric or
// zero item code or without a "Book" cell are dropped.
TEST_F(BookTeaPage, ListsOneEntryPerBookCodeFoundByBookCode) {
    const auto recipes = book::ReadTeaRecipes(Json::parse(kRecipes));
    struct Case {
        // The filter's name: "" lists everything, while a name that is neither "Ice" nor "Hot"
        // lists nothing, even when a tea is found.
        const char* kind;
        std::set<int> teaList;
        const char* expected;
    } cases[] = {
        {"", {}, "12- 13- 14-"},
        // The book's "Tea" list holds book codes: 12 is found though its first row is drink 11.
        {"", {12, 14}, "12+ 13- 14+"},
        {"", {11}, "12- 13- 14-"},
        {"Ice", {13}, "12- 13+"},  // no "HotnIce" cell is iced
        {"Hot", {}, "12- 14-"},    // 12's hot row stands after its iced twin
        {"Other", {12}, ""},
    };
    for (const Case& c : cases) {
        // The callback is asked with the book code, not the drink's item code. That is why a list
        // holding 11 leaves entry 12 unfound in the third case.
        const auto entries =
            book::TeaEntries(recipes, book::TeaFilterOf(c.kind), [&](int code) { return c.teaList.contains(code); });
        EXPECT_EQ(Show(entries), c.expected) << "kind '" << c.kind << "'";
    }
}

// Two kinds of bad table are covered: a top level that is not an array, and an array whose
// elements are not objects. Both must give an empty list rather than throw.
TEST_F(BookTeaPage, TableThatIsNotAListGivesNoTea) {
    EXPECT_TRUE(book::ReadTeaRecipes(Json::object()).empty());
    EXPECT_TRUE(book::ReadTeaRecipes(Json::parse(R"([1, "row", null])")).empty());
}

// The value is 1 at the top and 0 at the bottom, in equal steps per row: 1 - row / (rows - 1). At
// width 700 ten entries make rows 0 to 3, so position 7 is in row 2 and gives 1 - 2/3. Position 40
// is held to row 3 and gives 0.
TEST_F(BookTeaPage, NewEntryScrollsToItsRow) {
    struct Case {
        float width;
        int count;
        int position;
        // Empty means there is nowhere to scroll, which is the answer for one row or none. It also
        // keeps the division by rows - 1 away from zero.
        std::optional<float> value;
    } cases[] = {
        {700, 10, 0, 1.0f},  // three a row, four rows: the top
        {700, 10, 2, 1.0f},
        {700, 10, 3, 1.0f - 1.0f / 3.0f},
        {700, 10, 6, 1.0f - 2.0f / 3.0f},
        {700, 10, 7, 1.0f - 2.0f / 3.0f},
        {700, 10, 9, 0.0f},         // the last row is the bottom
        {700, 10, 40, 0.0f},        // past the end stays on the last row
        {700, 3, 2, std::nullopt},  // one row never scrolls
        {100, 3, 2, 0.0f},          // narrower than one entry: one a row
        {0, 2, 1, 0.0f},
        {700, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = book::ScrollValueFor(c.width, c.count, c.position);
        // Must stop the test on a mismatch, because the next line reads the expected value
        // whenever the actual one is present.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.width << " " << c.count << " " << c.position;
        if (value) EXPECT_FLOAT_EQ(*value, *c.value) << c.width << " " << c.count << " " << c.position;
    }
}

// Materials keep their own slots, and each slot with material 0 takes the next category from left
// to right. In the last case slot 0 takes "leaf", slot 1 keeps item 5, slots 2 and 3 find only an
// empty category and stay hidden, and slot 4 keeps item 6.
TEST_F(BookTeaPage, RecipeSlotsTakeCategoriesInOrder) {
    using K = book::RecipeSlot::Kind;
    // A default-made slot is the hidden one, so it stands for "nothing here" in the expected rows.
    const book::RecipeSlot hidden{};
    auto item = [](int code) { return book::RecipeSlot{K::Item, code, {}}; };
    auto cat = [](const char* name) { return book::RecipeSlot{K::Category, 0, name}; };
    struct Case {
        std::array<int, 5> materials;
        std::array<std::string, 3> categories;
        std::array<book::RecipeSlot, 5> slots;
    } cases[] = {
        {{7, 0, 0, 0, 0}, {"leaf", "milk", "fruit"}, {item(7), cat("leaf"), cat("milk"), cat("fruit"), hidden}},
        // An empty first category blocks the later ones.
        {{7, 8, 0, 0, 0}, {"", "milk", ""}, {item(7), item(8), hidden, hidden, hidden}},
        {{0, 5, 0, 0, 6}, {"leaf", "", ""}, {cat("leaf"), item(5), hidden, hidden, item(6)}},
    };
    for (const Case& c : cases) EXPECT_EQ(book::TeaRecipeSlots(c.materials, c.categories), c.slots);
}

// Tints are compared without regard to case. 301 and 303 both match "ff0000" and the later one
// wins; a tint no thread carries gives 0.
TEST_F(BookDollPage, ThreadIsTheLastCaseBlindTintMatch) {
    const std::vector<book::ThreadTint> threads = {{301, "FF0000"}, {302, "00ff00"}, {303, "ff0000"}};
    EXPECT_EQ(book::ThreadForTint(threads, "ff0000"), 303);
    EXPECT_EQ(book::ThreadForTint(threads, "00FF00"), 302);
    EXPECT_EQ(book::ThreadForTint(threads, "0000ff"), 0);
    // The paper names end in what follows the underscore of the doll's name, so "Doll_6" gives
    // "_6". A name with no underscore is used whole, as the next line shows. Index 0 is the tail
    // and index 3 the head.
    EXPECT_EQ(book::PaperNames("Doll_6")[3], "paper_head_6");
    EXPECT_EQ(book::PaperNames("doll")[0], "paper_tail_doll");
}

// ---- the doll page's custom slots -------------------------------------------------

TEST_F(BookDollPage, StoredDollsFirstThenEmptyPlaces) {
    // Stored keys come first in slot order and "None_" keys, numbered from 0, fill the list up to
    // fifteen. With two stored there are thirteen free places, None_0 to None_12; with one stored
    // the last becomes None_13.
    struct Case {
        std::set<std::string> stored;
        std::vector<std::string> head;
        std::string last;
    } cases[] = {
        {{"Note_2", "Note_7"}, {"Note_2", "Note_7", "None_0"}, "None_12"},
        {{"Note_7"}, {"Note_7", "None_0"}, "None_13"},  // slot 2 emptied: the list rebuilds
        {{}, {"None_0"}, "None_14"},
        {{"Note_15", "Note_x"}, {"None_0"}, "None_14"},  // outside the fifteen slots
    };
    for (const Case& c : cases) {
        const auto keys = book::CustomDollKeys([&](const std::string& key) { return c.stored.contains(key); });
        // Has to hold before the next line, which steps an iterator forward by the length of the
        // expected head.
        ASSERT_EQ(keys.size(), 15u);
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + c.head.size()), c.head);
        EXPECT_EQ(keys.back(), c.last);
        EXPECT_TRUE(book::IsEmptySlotKey(keys.back()));
    }
}

// ---- the customer page ------------------------------------------------------------

TEST_F(BookCustomerPage, StoryShareIsTruncated) {
    // The share is cut down, not rounded: 3 of 7 is 42.86 and gives 42, 2 of 3 gives 66. A total
    // of 0 gives 0 instead of dividing, and more open than the total, 9 of 7, is held at 100.
    struct Case {
        int open, total, percent;
    } cases[] = {{3, 7, 42}, {7, 7, 100}, {0, 7, 0}, {1, 3, 33}, {2, 3, 66}, {0, 0, 0}, {5, 0, 0}, {9, 7, 100}};
    for (const Case& c : cases) EXPECT_EQ(book::StoryPercent(c.open, c.total), c.percent) << c.open << "/" << c.total;
}

// Each box is written as its number, "o" for open or "c" for closed, and "!" when it shows
// requirements. Chapter c4 is the first closed one, so box 4 alone gets the mark; box 6 is closed
// too but comes later.
TEST_F(BookCustomerPage, OnlyTheFirstClosedStoryBoxShowsRequirements) {
    const std::vector<std::string> chapters = {"c1", "c2", "", "c4", "c5", "c6"};
    const std::set<std::string> open = {"c1", "c2", "c5"};
    const auto boxes = book::StoryBoxes(chapters, [&](const std::string& c) { return open.contains(c); });
    std::string shown;
    for (const auto& b : boxes) shown += std::to_string(b.number) + (b.open ? "o" : "c") + (b.display ? "!" : "") + " ";
    // The empty chapter keeps its number; an open box after a closed one still opens.
    EXPECT_EQ(shown, "1o 2o 4c! 5o 6c ");

    // Chat boxes follow the same rule: t1 is open and shows no requirement, t2 is the first closed
    // one and does.
    const auto chats = book::ChatBoxes({"t1", "t2"}, [](const std::string& c) { return c == "t1"; });
    ASSERT_EQ(chats.size(), 2u);
    EXPECT_FALSE(chats[0].display);
    EXPECT_TRUE(chats[1].display);
}

// ---- the area locks ---------------------------------------------------------------

TEST_F(BookLocks, ClosingKeepsMovesLockedWhileProductionNeedsIt) {
    // The roaster holds the lock only when it is enabled, not automatic and has time left above
    // zero; dropping any one of the three frees the moves. The kitchen counts only while the
    // roaster is disabled, and then needs to be both enabled and relocating. Fields a case leaves
    // out keep their defaults, and the all-default state locks nothing.
    struct Case {
        book::ProductionState state;
        bool locked;
    } cases[] = {
        {{}, false},
        {{.roastingEnabled = true, .roastingAuto = false, .roastingTime = 3.0f}, true},
        {{.roastingEnabled = true, .roastingAuto = true, .roastingTime = 3.0f}, false},
        {{.roastingEnabled = true, .roastingAuto = false, .roastingTime = 0.0f}, false},
        {{.kitchenEnabled = true, .kitchenRelocating = true}, true},
        // With the roaster enabled the kitchen is not asked.
        {{.roastingEnabled = true, .kitchenEnabled = true, .kitchenRelocating = true}, false},
        {{.kitchenEnabled = false, .kitchenRelocating = true}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(book::KeepsAreaMovesLocked(c.state), c.locked);
}

// Launching is left to the tests, so a test can choose what to do before or after the scene is up.
class BookScene : public ui_test::MainScene {};

// Goes in through the note button and out through the back key, so the lock taken on opening has
// to be released on the ordinary way out.
TEST_F(BookScene, OpeningFreezesMovesAndClosingGivesThemBack) {
    Launch();
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnNote"));
    H().Step();
    EXPECT_TRUE(Active("Canvas/UI_Main/Note"));
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active("Canvas/UI_Main/Note"));
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
}

// Swaps the book's own pages and tabs for bare objects, so that only the selection logic is
// tested. Exactly one page may be active and exactly one tab selected after a tab is clicked.
TEST_F(BookScene, TabsSelectOnePage) {
    Launch();
    auto* book = Get<UI_Book>("Canvas/UI_Main/Note");
    // Both lists are emptied together because they are refilled in step: a page's index is its
    // book type, and the tab at the same index carries that type.
    book->m_bookUIs.clear();
    book->m_buttons.clear();
    std::vector<engine::GameObject*> pages;
    for (int i = 0; i < UI_Book::kBookTypeCount; ++i) {
        pages.push_back(engine::GameObject::Create("Page" + std::to_string(i)));
        pages.back()->transform()->SetParent(book->transform());
        book->m_bookUIs.push_back(pages.back());
        auto* tab = engine::GameObject::Create("Tab" + std::to_string(i))->AddComponent<ButtonMenu>();
        tab->transform()->SetParent(book->transform());
        tab->m_bookType = static_cast<UI_Book::BOOK_TYPE>(i);
        book->m_buttons.push_back(tab);
    }
    // Starts on another page so that the click on tab 3, the QUEST tab, has a selection to move.
    book->ChangeCategory(UI_Book::BOOK_TYPE::CUSTOMER);
    book->m_buttons[3].get()->OnClick();
    EXPECT_EQ(book->Category(), UI_Book::BOOK_TYPE::QUEST);
    for (int i = 0; i < UI_Book::kBookTypeCount; ++i) {
        EXPECT_EQ(pages[i]->activeSelf(), i == 3) << i;
        EXPECT_EQ(book->m_buttons[i].get()->IsSelected(), i == 3) << i;
    }
}

TEST_F(BookScene, TeaPageMarksServedAndNewTeas) {
    Launch();
    engine::GameObject* page = engine::GameObject::Create("TeaPage");
    // The page stays off until its slot, recipes, save record and new mark are all in place, so
    // that the switch-on further down lists its entries from complete data.
    page->SetActive(false);
    engine::GameObject* slot = engine::GameObject::Create("Slot");
    slot->transform()->SetParent(page->transform());
    for (const char* child : {"NewIcon", "Unknown"})
        engine::GameObject::Create(child)->transform()->SetParent(slot->transform());
    // This slot is the pattern the entries are made from, each named "Entry_" plus its book code.
    // It is switched off so that it does not show as an entry itself.
    slot->SetActive(false);
    auto* tea = page->AddComponent<ItemListBookUI>();
    tea->m_itemSlot = slot;
    tea->SetRecipes(book::ReadTeaRecipes(Json::parse(kRecipes)));
    ASSERT_TRUE(SaveManager::instance()->Save_BookInfo("Tea", 12));
    UIManager::instance()->SetActive_NewIcon_inNote(UI_Book::BOOK_TYPE::ITEM, true, 14);

    page->SetActive(true);
    // Looks below the page and reads the object's own flag only. A path that does not exist counts
    // as not shown, which lets the same check cover a hidden mark and a removed entry.
    auto shown = [&](const std::string& path) {
        engine::Transform* t = page->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    };
    // Found and new are separate marks: 12 is found but not new, while 14 is new and still not
    // found.
    EXPECT_EQ(Show(tea->Entries()), "12+ 13- 14-");
    EXPECT_FALSE(shown("Entry_12/Unknown"));
    EXPECT_TRUE(shown("Entry_13/Unknown"));
    EXPECT_TRUE(shown("Entry_14/NewIcon"));
    EXPECT_FALSE(shown("Entry_12/NewIcon"));

    // Entry 13 has no "HotnIce" cell and so counts as iced. The hot filter has to drop it and keep
    // 12 and 14.
    tea->OnClick_Hot();
    H().Step();  // destroyed entries go at the end of the frame
    EXPECT_EQ(Show(tea->Entries()), "12+ 14-");
    EXPECT_FALSE(shown("Entry_13"));

    // Seen once: leaving the page forgets the new marks.
    page->SetActive(false);
    page->SetActive(true);
    H().Step();
    EXPECT_FALSE(shown("Entry_14/NewIcon"));
}

// ---- the pages as the player opens them ------------------------------------------

constexpr const char* kNote = "Canvas/UI_Main/Note";
// One popup serves both the tea page and the doll page, so tests for either read its title and
// slots through this path.
constexpr const char* kPopup = "Canvas/UI_Main/Note/ItemInfoPopup";

// Opens the note by switching its object on and picking a category, then steps a frame so that the
// page's entries and the popup can be read.
class BookPages : public ui_test::MainScene {
protected:
    // Launches unless the test already did (to save records first).
    UI_Book* OpenAt(UI_Book::BOOK_TYPE type) {
        if (!m_harness) Launch();
        H().Find(kNote)->SetActive(true);
        auto* book = Get<UI_Book>(kNote);
        book->ChangeCategory(type);
        H().Step();
        return book;
    }
    ItemPopupUI* Popup() { return Get<ItemPopupUI>(kPopup); }
    // The item code shown in a popup slot, or 0 when the slot's icon is switched off. Only the
    // icon's own flag is read, so a hidden parent does not turn the answer into 0.
    int SlotItem(int slot) {
        auto* icon = Get<Item_UI>(std::string(kPopup) + "/Slot" + std::to_string(slot) + "/Item_UI");
        return icon && icon->gameObject()->activeSelf() ? icon->ITEM_CODE() : 0;
    }
    // Saves a custom doll in which only the head part varies; a head of 0 makes the record an
    // emptied slot. The ASSERT inside leaves this helper only, so the calling test runs on after a
    // failed save.
    static void StoreDoll(const std::string& key, const std::string& name, int head) {
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, name, {head, 5162, 5163, 5164, 5165},
                                                           {5281, 5281, 5281, 5281, 5281}, -1, false));
    }
    // Joins up to count names from first on with spaces. It stops at the end of the list, so a
    // short list gives a shorter text and a failed comparison, not a read past the end.
    static std::string Names(const std::vector<std::string>& names, size_t first, size_t count) {
        std::string out;
        for (size_t i = first; i < std::min(names.size(), first + count); ++i)
            out += (out.empty() ? "" : " ") + names[i];
        return out;
    }
};

TEST_F(BookPages, CustomDollsComeFirstAndADeleteRebuildsTheList) {
    Launch();
    StoreDoll("Note_2", "Bun", 5161);
    StoreDoll("Note_7", "Pinky", 5161);
    StoreDoll("Note_9", "", 0);  // an emptied slot counts as free
    OpenAt(UI_Book::BOOK_TYPE::DOLL);
    auto* page = Get<DollBookUI>("Canvas/UI_Main/Note/DollPage");
    page->OnClick_Custom();
    H().Step();
    std::vector<std::string> names = page->EntryNames();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(Names(names, 0, 3), "Entry_Note_2 Entry_Note_7 Entry_None_0");
    EXPECT_EQ(names.back(), "Entry_None_12");
    // The first entry is selected without a tap, so the popup already shows the doll stored in
    // Note_2.
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "Bun");
    EXPECT_TRUE(Active(std::string(kPopup) + "/Dump"));

    Popup()->OnClick_Dump();
    H().Step();
    // Dumping clears the doll's parts but keeps its record, which is why the look-up can still be
    // read here. A first part of 0 is what marks the slot as free.
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("Note_2")->m_iPartsCodes[0], 0);
    names = page->EntryNames();
    ASSERT_EQ(names.size(), 15u);
    // Note_7 moves up to first place and one more free place joins the end, so the list still
    // holds fifteen. The popup follows to the new first doll.
    EXPECT_EQ(Names(names, 0, 2), "Entry_Note_7 Entry_None_0");
    EXPECT_EQ(names.back(), "Entry_None_13");
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "Pinky");

    Popup()->OnClick_Dump();
    H().Step();
    EXPECT_FALSE(Active(kPopup)) << "no stored doll left";
    EXPECT_EQ(Names(page->EntryNames(), 0, 1), "Entry_None_0");
}

TEST_F(BookPages, SetDollsShowTheirPapersAndTheThreadsDyedLikeThem) {
    Launch();
    // Marks one set doll as found; the other three listed below stay unknown.
    ASSERT_TRUE(SaveManager::instance()->Save_BookInfo("Doll", 5406));
    OpenAt(UI_Book::BOOK_TYPE::DOLL);
    auto* page = Get<DollBookUI>("Canvas/UI_Main/Note/DollPage");
    // The dolls keep an order that is not by code: 5406 stands before 5405.
    EXPECT_EQ(page->ItemCodes(), (std::vector<int>{5401, 5406, 5405, 5418}));
    EXPECT_TRUE(Active("Canvas/UI_Main/Note/DollPage/Scroll/Viewport/Entries/Entry_5401/Unknown"));
    EXPECT_FALSE(Active("Canvas/UI_Main/Note/DollPage/Scroll/Viewport/Entries/Entry_5406/Unknown"));
    // Unknown first: the popup reads "???" and shows no part.
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "???");
    EXPECT_EQ(SlotItem(0), 0);

    // An unknown entry's tap does nothing; a found one shows the doll.
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/Note/DollPage/Scroll/Viewport/Entries/Entry_5401"));
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "???");
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/Note/DollPage/Scroll/Viewport/Entries/Entry_5406"));
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "Bear Bramble");
    EXPECT_FALSE(Active(std::string(kPopup) + "/Dump"));
    const int moonlight = ItemManager::instance()->Get_ItemInfo("spethread_18")->m_iItemCode;
    // The papers take their number from the found doll, whose papers end in "_6", and sit at the
    // same indexes as in the list of paper names: 0 tail, 3 head, 4 ear.
    struct Case {
        int slot;
        std::string item;
    } cases[] = {{0, "paper_tail_6"}, {3, "paper_head_6"}, {4, "paper_ear_6"}};
    for (const Case& c : cases)
        EXPECT_EQ(SlotItem(c.slot), ItemManager::instance()->Get_ItemInfo(c.item)->m_iItemCode) << c.slot;
    // Both the plain and the special sky thread carry the papers' tint: the last one listed wins.
    for (int slot = 5; slot < 10; ++slot) EXPECT_EQ(SlotItem(slot), moonlight) << slot;
}

// Over the shipped recipes, where each iced twin stands before its hot tea
// with the hot tea's book code: the filters as the player taps them.
TEST_F(BookPages, EachFilterListsTheDrinksOfItsTemperature) {
    OpenAt(UI_Book::BOOK_TYPE::ITEM);
    const std::string page = "Canvas/UI_Main/Note/TeaPage";
    auto* tea = Get<ItemListBookUI>(page);
    ASSERT_NE(tea, nullptr);
    // Gives a drink's item code by name, or 0 when the item table has no such name, so a missing
    // name does not read through null.
    const auto code = [](const char* name) {
        const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(std::string(name));
        return item ? item->m_iItemCode : 0;
    };
    struct Case {
        const char* button;
        // Names that must be listed and names that must be absent under this filter. Drinks in
        // neither list are not checked. A tea such as Greentea_1 stands under both Hot and Ice
        // because its twins share one book code.
        std::vector<const char*> listed, left;
    } cases[] = {
        {"Hot", {"Water_1", "Greentea_1", "Coffee_1", "Lemontea_1", "Milktea_1"}, {"Strawberrylatte_2"}},
        {"Ice", {"Greentea_1", "Coffee_1", "Lemontea_1", "Strawberrylatte_2"}, {"Water_1", "Milktea_1"}},
        {"All", {"Water_1", "Greentea_1", "Coffee_1", "Lemontea_1", "Strawberrylatte_2"}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(H().Tap(page + "/" + c.button)) << c.button;
        H().Step();
        std::set<int> codes;
        // Insertion into the set fails on a repeated code, so a hot and iced pair that was not
        // merged into one entry is caught here.
        for (const book::BookEntry& entry : tea->Entries())
            EXPECT_TRUE(codes.insert(entry.code).second) << c.button << ": " << entry.code << " listed twice";
        for (const char* name : c.listed) {
            EXPECT_TRUE(codes.contains(code(name))) << c.button << " lists " << name;
            EXPECT_TRUE(Active(page + "/Scroll/Viewport/Entries/Entry_" + std::to_string(code(name))))
                << c.button << " shows " << name;
        }
        for (const char* name : c.left) EXPECT_FALSE(codes.contains(code(name))) << c.button << " leaves " << name;
    }
}

TEST_F(BookPages, TeaDetailShowsIngredientsAndCategoriesInTheirSlots) {
    OpenAt(UI_Book::BOOK_TYPE::ITEM);
    auto* page = Get<ItemListBookUI>("Canvas/UI_Main/Note/TeaPage");
    // Book codes that are the teas' own item codes, so the entries carry their records.
    page->SetRecipes(book::ReadTeaRecipes(Json::parse(R"([{"ItemCode": 3002, "Book": 3002, "HotnIce": "1"}])")));
    // Material1 fills slot 0 and Material3 slot 2. Material2 is absent, so slot 1 takes the
    // "water" category; slot 3 is free as well but no category is left for it, so its icon stays
    // hidden.
    std::vector<book::RecipeMaterials> rows = book::ReadRecipeMaterials(Json::parse(R"([
      {"ItemCode": 3002, "Material1": 1101, "Material3": 1002, "CategoryMaterial1": "water"}])"));
    Popup()->SetRecipes(rows);
    ASSERT_TRUE(SaveManager::instance()->Save_BookInfo("Tea", 3002));
    // Comes after both recipe lists and the save record are set, so that the rebuilt list and the
    // popup draw on them.
    page->OnClick_All();
    H().Step();
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Title"), "Green Tea");
    EXPECT_EQ(SlotItem(0), 1101);
    EXPECT_TRUE(Active(std::string(kPopup) + "/Slot1/Item_UI")) << "the water category";
    EXPECT_EQ(SlotItem(2), 1002);
    EXPECT_FALSE(Active(std::string(kPopup) + "/Slot3/Item_UI")) << "no second category";
    EXPECT_FALSE(Active(std::string(kPopup) + "/Slot5")) << "teas have five slots";
    EXPECT_FALSE(Active(std::string(kPopup) + "/Dump"));
}

TEST_F(BookPages, CustomerPageShowsStoryShareAndOpensACustomersPopup) {
    UI_Book* book = OpenAt(UI_Book::BOOK_TYPE::CUSTOMER);
    const std::string entries = "Canvas/UI_Main/Note/CustomerPage/Scroll/Viewport/Entries/";
    const std::string popup = "Canvas/UI_Main/Note/CustomerPage/CustomerPopup";
    EXPECT_EQ(TextAt(entries + "Customer_customer9/Percent"), "0%");
    EXPECT_FALSE(Active(popup));
    // An unknown customer code has to leave the popup closed.
    book->Open_CustomerPage("nobody");
    EXPECT_FALSE(Active(popup));

    // Opens the first three chapters; the indexes count from 0 while the boxes count from 1. Three
    // of ten gives the 30% and the 0.3 gauge checked below.
    for (int n : {0, 1, 2}) StoryManager::instance()->Restore_Story("customer9", n);
    // Leaving the customer page and coming back makes it show the share after the restored
    // stories.
    book->ChangeCategory(UI_Book::BOOK_TYPE::QUEST);
    book->ChangeCategory(UI_Book::BOOK_TYPE::CUSTOMER);
    H().Step();
    EXPECT_EQ(TextAt(entries + "Customer_customer9/Percent"), "30%");
    EXPECT_NEAR(Get<engine::Image>(entries + "Customer_customer9/Gauge")->fillAmount(), 0.3f, 1e-6f);

    book->Open_CustomerPage("customer9");
    H().Step();
    ASSERT_TRUE(Active(popup));
    EXPECT_EQ(Get<CustomerPopupUI>(popup)->Info().m_customerCode, "customer9");
    const std::string boxes = popup + "/Scroll/Viewport/Boxes/Stories/";
    // Open boxes show their titles, the first closed one what it still asks for, later ones "???".
    struct Case {
        int number;
        std::string text;
    } cases[] = {{3, "Eleven Minutes Slow"},
                 {4, "Serve Cup of Hot Water x2 (0/2)\nServe Green Tea x3 (0/3)\nGift Green Tea x1 (0/1)"},
                 {5, "???"}};
    for (const Case& c : cases) EXPECT_EQ(TextAt(boxes + "Story" + std::to_string(c.number) + "/Text"), c.text);

    // The back key closes the customer popup before the book.
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(popup));
    EXPECT_TRUE(Active(kNote));
    // The back key has just closed the popup, so it is opened again before its boxes are used.
    book->Open_CustomerPage("customer9");
    H().Step();

    // A closed box does nothing; an open one replays its chapter over the
    // hall, and its end comes back to this customer's page.
    Get<StoryChatBox>(boxes + "Story4")->OnClick();
    EXPECT_FALSE(StoryManager::instance()->IsStory());
    ASSERT_TRUE(H().Tap(boxes + "Story2"));
    EXPECT_TRUE(StoryManager::instance()->IsStory());
    EXPECT_EQ(StoryManager::instance()->m_chapterName, "Chapter2");
    // The limit of 40 steps keeps a story that never ends from hanging the test; the check after
    // the loop then reports it.
    for (int tap = 0; tap < 40 && StoryManager::instance()->IsStory(); ++tap) {
        StoryManager::instance()->OnClick_Go();
        H().Step();
    }
    EXPECT_FALSE(StoryManager::instance()->IsStory());
    EXPECT_TRUE(Active(popup));
    // Two back presses are needed, the first for the customer popup and the second for the book,
    // with a frame after each.
    H().PressBack();
    H().Step();
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(kNote));
}

}  // namespace
