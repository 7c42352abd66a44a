/*
 * Keeps the entries in a plain vector and finds keys by scanning it, so the order of insertion
 * survives. Set replaces or appends one entry at a time, while entries appended unchecked are
 * brought to the same result by MergeDuplicateKeys. That merge scans small tables directly and
 * sorts indices, not entries, for larger ones, so the order is never disturbed.
 */
#include "platform/PropertyTable.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

PropertyTable::PropertyTable(std::initializer_list<PropertyEntry> entries) {
    for (const auto& e : entries) Set(e.key, e.value);
}

// Keys match only when both kind and value agree: int 1 and byte 1 are two keys.
void PropertyTable::Set(PropertyValue key, PropertyValue value) {
    for (auto& e : entries_) {
        if (e.key == key) {
            e.value = std::move(value);
            return;
        }
    }
    entries_.push_back({std::move(key), std::move(value)});
}

bool PropertyTable::Remove(const PropertyValue& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

const PropertyValue* PropertyTable::Find(std::string_view key) const {
    for (const auto& e : entries_) {
        if (const auto* text = std::get_if<std::string>(&e.key); text && *text == key) return &e.value;
    }
    return nullptr;
}

// Order counts: the same pairs inserted in another order compare unequal.
bool PropertyTable::operator==(const PropertyTable& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key != other.entries_[i].key || entries_[i].value != other.entries_[i].value) return false;
    }
    return true;
}

namespace {

// A NaN equals nothing, itself included, so it never merges with another key.
bool Unmergeable(const PropertyValue& key) {
    if (const auto* d = std::get_if<double>(&key)) return std::isnan(*d);
    if (const auto* f = std::get_if<float>(&key)) return std::isnan(*f);
    return false;
}

// An order whose equivalent keys are exactly the equal ones (NaNs left out).
bool KeyLess(const PropertyValue& a, const PropertyValue& b) {
    // Kinds are ordered first, by their place in the variant, so the std::get below reads the kind
    // that b really holds.
    if (a.index() != b.index()) return a.index() < b.index();
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return false;
            else return x < std::get<T>(b);
        },
        a);
}

} // namespace

void PropertyTable::MergeDuplicateKeys() {
    if (entries_.size() < 2) return;
    // Small tables, the usual ones, merge in place without allocating.
    if (entries_.size() <= 32) {
        // Entries before i are already unique. With a=1, b=2, a=3, the third entry finds the
        // first, gives it 3 and is erased, leaving a=3, b=2. i stays put after an erase because
        // the next entry has moved into its place.
        for (std::size_t i = 1; i < entries_.size();) {
            std::size_t j = 0;
            while (j < i && !(entries_[j].key == entries_[i].key)) ++j;
            if (j == i) {
                ++i;
                continue;
            }
            entries_[j].value = std::move(entries_[i].value);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    std::vector<std::size_t> order;
    order.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!Unmergeable(entries_[i].key)) order.push_back(i);
    // Stability matters: indices of equal keys stay ascending, so a run's first index is the key's
    // first place and its last index holds the latest value.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return KeyLess(entries_[a].key, entries_[b].key); });
    std::vector<bool> gone(entries_.size(), false);
    bool any = false;
    for (std::size_t run = 0; run < order.size();) {
        std::size_t end = run + 1;
        while (end < order.size() && !KeyLess(entries_[order[run]].key, entries_[order[end]].key)) ++end;
        if (end - run > 1) {
            entries_[order[run]].value = std::move(entries_[order[end - 1]].value);
            for (std::size_t k = run + 1; k < end; ++k) gone[order[k]] = true;
            any = true;
        }
        run = end;
    }
    if (!any) return;
    // Closes the gaps in one pass, keeping the order. The test against i avoids moving an entry
    // onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!gone[i]) {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    entries_.resize(kept);
}
