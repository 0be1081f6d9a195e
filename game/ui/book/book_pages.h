#pragma once
// What the note book's pages list, worked out from plain data so the pages
// only draw: the tea entries from the recipe table, the scroll row of a new
// entry, the custom doll slots, a customer's story share and chapter boxes,
// and the detail popup's recipe slots.
//
// How it fails: a recipe row whose "ItemCode" or "Book" is not a positive
// whole number is left out with one log line; a table that is not an array
// gives no recipe. A page too narrow for one entry still holds one a row, and
// a list of one row never scrolls.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace book {

inline constexpr const char* kRecipeTable = "JsonRecipeData.json";
inline constexpr int kCustomDollSlots = 15;
inline constexpr float kEntryWidth = 230.0f;

// The first recipe row of each drink, in table order.
struct TeaRecipe {
    int itemCode = 0;
    int bookCode = 0;
    bool hot = false;
};
std::vector<TeaRecipe> ReadTeaRecipes(const engine::Json& table);

enum class TeaFilter { All, Ice, Hot, None };
// "" all, "Hot", "Ice"; any other kind lists nothing.
TeaFilter TeaFilterOf(const std::string& kind);

struct BookEntry {
    int code = 0;
    bool found = false;
};
// One entry per book code among the rows the filter keeps, in table order:
// a book code shared by a hot tea and its iced twin is listed under Hot,
// under Ice and under All. Found asks the book's "Tea" list for the BOOK
// code: that list holds book codes, so a drink whose first row has another
// item code is still found.
std::vector<BookEntry> TeaEntries(const std::vector<TeaRecipe>& recipes, TeaFilter filter,
                                  const std::function<bool(int bookCode)>& inTeaList);

// The scroll bar value (1 = top) that shows the row of entry `position`, or
// nothing when the list fits one row.
std::optional<float> ScrollValueFor(float pageWidth, int entryCount, int position);

// Stored custom dolls first in slot order ("Note_<i>"), then "None_<j>"
// places until there are `slotCount` entries.
std::vector<std::string> CustomDollKeys(const std::function<bool(const std::string& slotKey)>& isStored,
                                        int slotCount = kCustomDollSlots);
bool IsEmptySlotKey(const std::string& key);

// Share of open chapters, 0..100, in single precision and truncated.
int StoryPercent(int openChapters, int chapterCount);

struct ChapterBox {
    int number = 0;  // 1-based position in the chapter list
    std::string chapter;
    bool open = false;
    bool display = false;  // requirements shown: the first closed box only
};
std::vector<ChapterBox> StoryBoxes(const std::vector<std::string>& chapters,
                                   const std::function<bool(const std::string&)>& isOpen);
// Chat boxes show their requirements whenever they are closed.
std::vector<ChapterBox> ChatBoxes(const std::vector<std::string>& chapters,
                                  const std::function<bool(const std::string&)>& isOpen);

// One of the detail popup's five tea slots.
struct RecipeSlot {
    enum class Kind { Hidden, Item, Category } kind = Kind::Hidden;
    int itemCode = 0;
    std::string category;
    bool operator==(const RecipeSlot&) const = default;
};
// Materials keep their slot; a slot without one takes the next non-empty
// category, an empty category hides the slot without being used up.
std::array<RecipeSlot, 5> TeaRecipeSlots(const std::array<int, 5>& materials,
                                         const std::array<std::string, 3>& categories);

// A drink's ingredients as the detail popup lists them.
struct RecipeMaterials {
    int itemCode = 0;
    int mustOrder = 0;
    std::array<int, 5> materials{};
    std::array<std::string, 3> categories{};
};
// Every row with a whole "ItemCode", the first row of a code kept; absent
// material cells read as 0, unreadable ones as 0 with a log line. The note
// book's detail popup and the hall's recipe hints read the table through it.
std::vector<RecipeMaterials> ReadRecipeMaterials(const engine::Json& table);

// The thread dyed like a paper: the last thread whose first tint matches,
// ignoring case; 0 when none.
struct ThreadTint {
    int itemCode = 0;
    std::string tint;
};
int ThreadForTint(const std::vector<ThreadTint>& threads, const std::string& tint);

// The set doll's paper names, tail, leg, body, head, ear: the suffix after
// the last "_" of the doll's variable name.
std::array<std::string, 5> PaperNames(const std::string& dollVariableName);

// Whether closing the book leaves area moves locked: a roast by hand is
// running, or (roasting off) the kitchen is being rearranged.
struct ProductionState {
    bool roastingEnabled = false;
    bool roastingAuto = true;
    float roastingTime = 0.0f;
    bool kitchenEnabled = false;
    bool kitchenRelocating = false;
};
bool KeepsAreaMovesLocked(const ProductionState& state);

}  // namespace book
