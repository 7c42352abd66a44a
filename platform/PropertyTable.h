#pragma once
// A key/value table of room-service properties, kept in insertion order so that what is
// written from it is byte-exact. Setting an existing key replaces its value in place.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The kinds a property may hold, in a fixed order (the recorded form switches on it). Only
// text, int, byte, bool and double can be recorded;
// monostate is an absent (null) value.
using PropertyValue = std::variant<std::monostate, std::string, std::int32_t, std::uint8_t, bool, double, float,
                                   std::int64_t, std::vector<std::uint8_t>>;

struct PropertyEntry {
    PropertyValue key;
    PropertyValue value;
};

class PropertyTable {
public:
    PropertyTable() = default;
    PropertyTable(std::initializer_list<PropertyEntry> entries);

    void Set(PropertyValue key, PropertyValue value);
    // Adds at the end without looking for the key: for keys known to be new, or followed by
    // MergeDuplicateKeys.
    void Append(PropertyValue key, PropertyValue value) { entries_.push_back({std::move(key), std::move(value)}); }
    // What a run of Set calls would have made of the appended entries: each key keeps its
    // first place and its last value. n log n, where Set one after another is quadratic.
    void MergeDuplicateKeys();
    bool Remove(const PropertyValue& key);
    // The value under a text key, or nullptr.
    const PropertyValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    const std::vector<PropertyEntry>& Entries() const { return entries_; }
    std::vector<PropertyEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<PropertyEntry>::const_iterator end() const { return entries_.end(); }

    bool operator==(const PropertyTable& other) const;

private:
    std::vector<PropertyEntry> entries_;
};

// Typed reads of a table entry: the default when the key is absent or holds another kind.
template <class T>
T PropertyOr(const PropertyTable& table, std::string_view key, T fallback) {
    if (const PropertyValue* v = table.Find(key)) {
        if (const T* typed = std::get_if<T>(v)) return *typed;
    }
    return fallback;
}
