/*
 * Works out lists, shares and slots for the book's pages from values handed in, keeping no state
 * between calls. The two readers turn recipe rows into plain structs, and TeaEntries filters the
 * tea rows and merges them by book code. What is found, stored or open is asked through callbacks,
 * so the save is not touched here. Table and chapter order carries through to the results, and
 * where codes repeat the first row kept decides.
 */
#include "game/ui/book/book_pages.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/core/tables/table_fill.h"
#include "game/core/tables/table_row.h"

namespace book {
namespace {

// An empty optional lets callers tell an unreadable cell from a real 0.
std::optional<int> WholeCell(const engine::Json& row, const char* key) {
    int value = 0;
    if (!engine::TryParseInt(TextOf(ReadCell(row, key, kRecipeTable)), value)) return std::nullopt;
    return value;
}

// A number cell of a recipe row: an empty or missing cell reads 0 silently,
// one that is not a whole number reads 0 with a log line.
int NumberCell(const engine::Json& row, size_t position, const std::string& key) {
    const std::string text = TextOf(ReadCell(row, key.c_str(), kRecipeTable));
    int value = 0;
    // Both quiet cases leave here: empty text returns the initial 0, and a successful parse has
    // filled value.
    if (text.empty() || engine::TryParseInt(text, value)) return value;
    LogTableError(kRecipeTable, "row " + std::to_string(position) + " \"" + key + "\" \"" + text +
                                    "\" is not a whole number; read as 0");
    return 0;
}

}  // namespace

std::vector<TeaRecipe> ReadTeaRecipes(const engine::Json& table) {
    std::vector<TeaRecipe> recipes;
    if (!table.is_array()) {
        engine::Debug::LogWarning(std::string("Book: ") + kRecipeTable + " is not a list of rows; no tea is listed");
        return recipes;
    }
    std::unordered_set<int> seen;
    for (size_t i = 0; i < table.size(); ++i) {
        const engine::Json& row = table[i];
        if (!row.is_object()) continue;
        const std::optional<int> item = WholeCell(row, "ItemCode");
        const std::optional<int> bookCode = WholeCell(row, "Book");
        if (!item || !bookCode) {
            engine::Debug::Log("Book: recipe row " + std::to_string(i) +
                               " has no whole \"ItemCode\" or \"Book\"; left out");
            continue;
        }
        // Codes of zero or below and repeated items are skipped without a log line. The insert
        // stands last, so a row dropped for its book code does not mark the item as seen, and a
        // later row of that item can still be listed.
        if (*item <= 0 || *bookCode <= 0 || !seen.insert(*item).second) continue;
        recipes.push_back({*item, *bookCode, TextOf(ReadCell(row, "HotnIce", kRecipeTable)) == "1"});
    }
    return recipes;
}

// Unlike ReadTeaRecipes this does not need a "Book" cell and does not check the sign of the item
// code, so it can return rows the tea list leaves out.
std::vector<RecipeMaterials> ReadRecipeMaterials(const engine::Json& table) {
    std::vector<RecipeMaterials> rows;
    if (!table.is_array()) return rows;
    std::unordered_set<int> seen;
    for (size_t i = 0; i < table.size(); ++i) {
        const engine::Json& row = table[i];
        if (!row.is_object()) continue;
        const std::optional<int> item = WholeCell(row, "ItemCode");
        if (!item || !seen.insert(*item).second) continue;
        RecipeMaterials recipe{.itemCode = *item, .mustOrder = NumberCell(row, i, "MustOrder")};
        // The columns count from 1: index 0 reads "Material1" and index 4 "Material5". The
        // categories below follow the same pattern up to "CategoryMaterial3".
        for (size_t k = 0; k < recipe.materials.size(); ++k)
            recipe.materials[k] = NumberCell(row, i, "Material" + std::to_string(k + 1));
        for (size_t k = 0; k < recipe.categories.size(); ++k)
            recipe.categories[k] =
                TextOf(ReadCell(row, ("CategoryMaterial" + std::to_string(k + 1)).c_str(), kRecipeTable));
        rows.push_back(std::move(recipe));
    }
    return rows;
}

TeaFilter TeaFilterOf(const std::string& kind) {
    if (kind.empty()) return TeaFilter::All;
    if (kind == "Hot") return TeaFilter::Hot;
    if (kind == "Ice") return TeaFilter::Ice;
    return TeaFilter::None;
}

std::vector<BookEntry> TeaEntries(const std::vector<TeaRecipe>& recipes, TeaFilter filter,
                                  const std::function<bool(int)>& inTeaList) {
    std::vector<BookEntry> entries;
    if (filter == TeaFilter::None) return entries;
    std::unordered_set<int> listed;
    for (const TeaRecipe& recipe : recipes) {
        // Filter first: an iced twin standing before its hot tea must not
        // take the book code away from the Hot list.
        if (filter == TeaFilter::Hot && !recipe.hot) continue;
        if (filter == TeaFilter::Ice && recipe.hot) continue;
        // Rows sharing a book code merge here: with book code 7 on a hot and an iced row, All
        // lists 7 once, at the place of the earlier row.
        if (!listed.insert(recipe.bookCode).second) continue;
        entries.push_back({recipe.bookCode, inTeaList(recipe.bookCode)});
    }
    return entries;
}

std::optional<float> ScrollValueFor(float pageWidth, int entryCount, int position) {
    // At width 1000, 1000 / 230 gives 4 entries a row. Ten entries then need (10 + 3) / 4 = 3
    // rows, and position 5 lies in row 5 / 4 = 1, counted from 0. The lower bound of 1 keeps a
    // narrow page from dividing by zero.
    const int perRow = std::max(1, engine::FloatToInt(pageWidth / kEntryWidth));
    const int rows = (std::max(0, entryCount) + perRow - 1) / perRow;
    if (rows <= 1) return std::nullopt;
    // A negative position counts as the first entry, and one past the end falls in the last row.
    const int row = std::clamp(std::max(0, position) / perRow, 0, rows - 1);
    return 1.0f - engine::SafeRatio(row, rows);
}

std::vector<std::string> CustomDollKeys(const std::function<bool(const std::string&)>& isStored, int slotCount) {
    std::vector<std::string> keys;
    for (int i = 0; i < slotCount; ++i) {
        std::string key = "Note_" + std::to_string(i);
        if (isStored(key)) keys.push_back(std::move(key));
    }
    // The empty places are numbered from 0 on their own. With only "Note_0" and "Note_4" stored
    // out of 15, "None_0" to "None_12" follow, so the number does not name the free slot.
    const int empty = slotCount - static_cast<int>(keys.size());
    for (int j = 0; j < empty; ++j) keys.push_back("None_" + std::to_string(j));
    return keys;
}

bool IsEmptySlotKey(const std::string& key) { return key.rfind("None_", 0) == 0; }

int StoryPercent(int openChapters, int chapterCount) {
    // Guards the division below. Otherwise the open count is clamped to the chapter count; 2 of 3
    // chapters give 66.
    if (chapterCount <= 0) return 0;
    const float share =
        static_cast<float>(std::clamp(openChapters, 0, chapterCount)) / static_cast<float>(chapterCount);
    return engine::FloatToInt(share * 100.0f);
}

std::vector<ChapterBox> StoryBoxes(const std::vector<std::string>& chapters,
                                   const std::function<bool(const std::string&)>& isOpen) {
    std::vector<ChapterBox> boxes;
    bool closedShown = false;
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].empty()) continue;
        const bool open = isOpen(chapters[i]);
        // Must be worked out before closedShown changes, or the first closed box would already
        // count as shown. For open, closed, closed the display flags are false, true, false.
        const bool display = !open && !closedShown;
        closedShown = closedShown || !open;
        // Numbers come from the list position, so skipping an empty name leaves a gap: "a", "",
        // "c" give boxes 1 and 3.
        boxes.push_back({static_cast<int>(i) + 1, chapters[i], open, display});
    }
    return boxes;
}

std::vector<ChapterBox> ChatBoxes(const std::vector<std::string>& chapters,
                                  const std::function<bool(const std::string&)>& isOpen) {
    std::vector<ChapterBox> boxes;
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].empty()) continue;
        const bool open = isOpen(chapters[i]);
        boxes.push_back({static_cast<int>(i) + 1, chapters[i], open, !open});
    }
    return boxes;
}

std::array<RecipeSlot, 5> TeaRecipeSlots(const std::array<int, 5>& materials,
                                         const std::array<std::string, 3>& categories) {
    std::array<RecipeSlot, 5> slots{};
    // Moves on only when a category is placed. Materials {11, 0, 0, 12, 0} with categories {"x",
    // "y", ""} give item 11, category x, category y, item 12 and a hidden fifth slot.
    size_t cursor = 0;
    for (size_t k = 0; k < slots.size(); ++k) {
        if (materials[k] > 0) {
            slots[k] = {RecipeSlot::Kind::Item, materials[k], {}};
        } else if (cursor < categories.size()) {
            if (!categories[cursor].empty()) slots[k] = {RecipeSlot::Kind::Category, 0, categories[cursor++]};
        }
    }
    return slots;
}

int ThreadForTint(const std::vector<ThreadTint>& threads, const std::string& tint) {
    int found = 0;
    // Runs to the end without a break, which is what makes a later match replace an earlier one.
    for (const ThreadTint& thread : threads)
        if (engine::EqualsIgnoreCase(thread.tint, tint)) found = thread.itemCode;
    return found;
}

std::array<std::string, 5> PaperNames(const std::string& dollVariableName) {
    const size_t cut = dollVariableName.rfind('_');
    // "doll_spine_cat" gives "cat" and so "paper_tail_cat"; a name without "_" is used whole.
    const std::string suffix = cut == std::string::npos ? dollVariableName : dollVariableName.substr(cut + 1);
    return {"paper_tail_" + suffix, "paper_leg_" + suffix, "paper_body_" + suffix, "paper_head_" + suffix,
            "paper_ear_" + suffix};
}

bool KeepsAreaMovesLocked(const ProductionState& state) {
    // Roasting decides alone while it is enabled: an automatic roast, or one with no time left,
    // gives false even if the kitchen is relocating.
    if (state.roastingEnabled) return !state.roastingAuto && state.roastingTime > 0.0f;
    return state.kitchenEnabled && state.kitchenRelocating;
}

}  // namespace book
