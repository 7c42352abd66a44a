#pragma once
// The keyed text tables' shared part: items with one text per column, a lookup cache of
// positions (the list grows during lookups), the keys judged not worth storing, and the
// classifiers that keep numbers, times, distances and capitalised names out of the table.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QVStandardExt {

namespace TextClassifiers {
// Only quotes, apostrophes, commas, full stops, underscores, minus and plus signs and
// white space.
bool StrHaveNoContext(std::string_view text);
// Upper-cased, without unit and separator marks, a number in the engine's locale: sign,
// digits with group separators and decimal point, exponent (no words for NaN or infinity).
bool StrIsNumOrTimeOrDistance(std::string_view text);
// Has no small letter, or at least twice as many ASCII capitals as ASCII small letters.
bool StrIsCapsName(std::string_view text);
bool NeedCleanup(const std::string& key, const std::vector<std::string>& strings);
// Null-free text with leading and trailing white space removed.
std::string_view Trim(std::string_view text);
// "" with a log line for a blank key or one of punctuation only; true when refused.
bool RefuseKey(const std::string& key);
} // namespace TextClassifiers

template <class Item>
class KeyedTextTable {
public:
    std::vector<Item> Items;

    // Position of the item with exactly this key, cached once found; -1 when none.
    int FindItem(const std::string& key) {
        if (auto it = itemDic_.find(key); it != itemDic_.end()) return static_cast<int>(it->second);
        for (std::size_t i = 0; i < Items.size(); ++i)
            if (Items[i].Key == key) {
                itemDic_.emplace(key, i);
                return static_cast<int>(i);
            }
        return -1;
    }

    // Text of the item in a column; the key, warned once per key, when the item has none
    // there. columnName() names the column for the warning.
    template <class Name>
    std::string TextAt(int item, int column, Name&& columnName) {
        const Item& found = Items[static_cast<std::size_t>(item)];
        if (column >= 0 && static_cast<std::size_t>(column) < found.Strings.size())
            return found.Strings[static_cast<std::size_t>(column)];
        WarnShort(found.Key, columnName());
        return found.Key;
    }

    // After a miss with adding on: true (and remembered) when the key is not worth storing.
    bool NotWorthStoring(const std::string& key) {
        for (const std::string& k : itemsNotLocalizable_)
            if (k == key) return true;
        if (TextClassifiers::StrIsNumOrTimeOrDistance(key) || TextClassifiers::StrIsCapsName(key)) {
            itemsNotLocalizable_.push_back(key);
            return true;
        }
        return false;
    }

    void AddItem(const std::string& key, const std::string& description, std::vector<std::string> strings) {
        Item item;
        item.Key = key;
        item.Description = description;
        item.Strings = std::move(strings);
        Items.push_back(std::move(item));
    }

    // Replaces the texts that differ byte for byte, appends values beyond the item's texts;
    // each change is logged. A new key is appended with a copy of values.
    bool PutStringImp(const std::string& key, const std::vector<std::string>& values, const std::string& description);

    const std::vector<std::string>& NotLocalizableKeys() const { return itemsNotLocalizable_; }
    std::size_t CachedCount() const { return itemDic_.size(); }

protected:
    void WarnShort(const std::string& key, const std::string& columnName);

    std::unordered_map<std::string, std::size_t> itemDic_;
    std::vector<std::string> itemsNotLocalizable_;
    std::unordered_set<std::string> warnedShort_;
};

void LogTextChange(const std::string& key, const std::string& oldText, const std::string& newText);
void LogMissingColumn(const std::string& key, const std::string& columnName);

template <class Item>
bool KeyedTextTable<Item>::PutStringImp(const std::string& key, const std::vector<std::string>& values,
                                        const std::string& description) {
    const int index = FindItem(key);
    if (index < 0) {
        AddItem(key, description, values);
        return true;
    }
    if (values.empty()) return false;
    std::vector<std::string>& strings = Items[static_cast<std::size_t>(index)].Strings;
    bool changed = false;
    for (std::size_t p = 0; p < values.size(); ++p) {
        const std::string old = p < strings.size() ? strings[p] : std::string();
        if (p < strings.size() && old == values[p]) continue;
        LogTextChange(key, old, values[p]);
        if (p < strings.size()) strings[p] = values[p];
        else strings.push_back(values[p]);
        changed = true;
    }
    return changed;
}

template <class Item>
void KeyedTextTable<Item>::WarnShort(const std::string& key, const std::string& columnName) {
    if (warnedShort_.insert(key).second) LogMissingColumn(key, columnName);
}

} // namespace QVStandardExt
