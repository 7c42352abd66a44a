#include "platform/PropertyTable.h"

PropertyTable::PropertyTable(std::initializer_list<PropertyEntry> entries) {
    for (const auto& e : entries) Set(e.key, e.value);
}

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

bool PropertyTable::operator==(const PropertyTable& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key != other.entries_[i].key || entries_[i].value != other.entries_[i].value) return false;
    }
    return true;
}
