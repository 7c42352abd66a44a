/*
 * Caches marked versions of texts, keyed by the exact pair of text and prompt. GetMarked answers
 * from the list when it can; otherwise it awaits MarkingManager, whose callback adds the result
 * before passing it on. The text shown for an entry, FixedText, is derived from the source text
 * and not from the marked one. Entries are kept in memory in the shared instance, and nothing here
 * writes them back to the asset.
 */
#include "inhouse/MarkedTextList.h"

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "core/Utf16.h"
#include "engine/Log.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/MarkingManager.h"

namespace QVStandardExt {
namespace {

InhouseAssetSlot<MarkedTextList>& Slot() {
    static InhouseAssetSlot<MarkedTextList> slot;
    return slot;
}

// A missing member and one of another type both give an empty string, so a faulty entry does not
// stop the load.
std::string TextField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

} // namespace

// Builds a one-line label of at most kFixedUnits UTF-16 units, not counting the dots. If the last
// unit kept would be the first half of a surrogate pair, the cut moves back by one and kFixedUnits
// - 1 units remain. The dots are added after the conversion, so ToArabic does not see them.
void MarkedTextList::MarkedArabicItem::AssignFixedText() {
    std::string text = UTILES::Trim(Text);
    std::erase(text, '\n');
    std::u16string units = Utf16::FromUtf8(text);
    std::string prefix;
    if (units.size() > kFixedUnits) {
        std::size_t cut = kFixedUnits;
        if (IsHighSurrogate(units[cut - 1])) --cut;   // a pair at the cut is left out whole
        units.resize(cut);
        text = Utf16::ToUtf8(units);
        prefix = "...";
    }
    FixedText = prefix + UTILES::ToArabic(text);
}

MarkedTextList* MarkedTextList::Instance() {
    return Slot().Get(kResourceName, [](engine::Asset* source) {
        auto list = std::make_shared<MarkedTextList>();
        list->SetName(kResourceName);
        if (auto* text = dynamic_cast<engine::TextAsset*>(source)) ReadJson(text->text(), *list);
        else engine::Logger::LogWarning("MarkedTextList : no asset \"MarkedTextList\", starting empty");
        return list;
    });
}

void MarkedTextList::ReadJson(const std::string& text, MarkedTextList& list) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Logger::LogError("MarkedTextList : the asset is not a JSON object");
        return;
    }
    list.AssetName = TextField(j, "AssetName");
    auto items = j.find("Items");
    if (items == j.end() || !items->is_array()) return;
    // Entries that are not objects are skipped and the rest keep their order. FixedText is taken
    // as stored, not computed again.
    for (const auto& entry : *items) {
        if (!entry.is_object()) continue;
        MarkedArabicItem item;
        item.Text = TextField(entry, "Text");
        item.Prompt = TextField(entry, "Prompt");
        item.MarkedText = TextField(entry, "MarkedText");
        // Left unset when absent, so "never generated" stays distinct from an empty generated
        // text.
        if (auto it = entry.find("LastGenText"); it != entry.end() && it->is_string()) item.LastGenText = it->get<std::string>();
        item.FixedText = TextField(entry, "FixedText");
        list.Items.push_back(std::move(item));
    }
}

// With duplicates the earliest entry wins. The pointer leads into Items, so don't keep it across
// an AddText.
MarkedTextList::MarkedArabicItem* MarkedTextList::Find(const std::string& txt, const std::string& prompt) {
    for (MarkedArabicItem& item : Items)
        if (item.Text == txt && item.Prompt == prompt) return &item;
    return nullptr;
}

// The strings are taken by value because a coroutine can outlive the caller's arguments. An empty
// callback is allowed: a new result is still stored.
engine::Routine MarkedTextList::GetMarked(std::string txt, std::string prompt, MarkedTextCallback getText) {
    if (const MarkedArabicItem* known = Instance()->Find(txt, prompt)) {
        if (getText) getText(known->MarkedText);
        co_return;
    }
    // The routine is made first and then awaited: g++ 12 mishandles temporaries inside a
    // co_await expression.
    MarkedTextCallback remember = [txt, prompt, getText](const std::string& marked) {
        // The list is looked up again when the result arrives, rather than held by pointer across
        // the wait.
        Instance()->AddText(txt, marked, prompt);
        if (getText) getText(marked);
    };
    engine::Routine marking = MarkingManager::GetArabicMarking(txt, prompt, std::move(remember));
    co_await std::move(marking);
}

// Adds without looking for an existing pair; GetMarked searches first. LastGenText stays unset for
// a new entry.
MarkedTextList::MarkedArabicItem& MarkedTextList::AddText(const std::string& txt, const std::string& markedTxt,
                                                          const std::string& prompt) {
    MarkedArabicItem item;
    item.Text = txt;
    item.MarkedText = markedTxt;
    item.Prompt = prompt;
    item.AssignFixedText();
    Items.push_back(std::move(item));
    return Items.back();
}

// An unknown pair and a known one without a generated text both give an empty optional.
std::optional<std::string> MarkedTextList::GetLastGenText(const std::string& txt, const std::string& prompt) {
    const MarkedArabicItem* item = Instance()->Find(txt, prompt);
    return item ? item->LastGenText : std::nullopt;
}

void MarkedTextList::SetLastGenText(const std::string& txt, const std::string& prompt, const std::string& markedTxt) {
    MarkedArabicItem* item = Instance()->Find(txt, prompt);
    if (!item) {
        engine::Logger::LogError("MarkedTextList Not able to find text : " + txt);
        return;
    }
    // MarkedText is replaced too, so the next GetMarked for this pair returns the new text.
    // FixedText depends only on Text and needs no update.
    item->MarkedText = markedTxt;
    item->LastGenText = markedTxt;
}

void MarkedTextList::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt
