#pragma once
// The per-language entries of the localize containers: each has language, languageCode and
// the object's local position, rotation and scale.
#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/LanguageCode.h"

namespace LanguageEntries {

// The first entry of the language; null when none.
template <class Entry>
const Entry* FirstOf(const std::vector<Entry>& entries, LanguageCode code) {
    for (const auto& e : entries)
        if (e.languageCode == code) return &e;
    return nullptr;
}

// The entry of the current language, else (logged on the owner) the English one; null when
// neither is there.
template <class Entry>
const Entry* CurrentOrEnglish(const std::vector<Entry>& entries, LanguageCode current, const engine::Component& owner) {
    if (const Entry* entry = FirstOf(entries, current)) return entry;
    Debug::LogError(" Not found on " + owner.gameObject()->name(), &owner);
    return FirstOf(entries, LanguageCode::EN);
}

// Puts the owner where the entry says.
template <class Entry>
void Place(const Entry& entry, const engine::Component& owner) {
    owner.transform()->SetLocalPosition(entry.position);
    owner.transform()->SetLocalRotation(entry.rotation);
    owner.transform()->SetLocalScale(entry.scale);
}

// The entry of the current language (appended when none), given the language and the
// owner's present placement.
template <class Entry>
Entry& Store(std::vector<Entry>& entries, LanguageCode current, const engine::Component& owner) {
    Entry* entry = nullptr;
    for (auto& e : entries)
        if (e.languageCode == current) { entry = &e; break; }
    if (!entry) entry = &entries.emplace_back();
    entry->language = LanguageName(current);
    entry->languageCode = current;
    entry->position = owner.transform()->localPosition();
    entry->rotation = owner.transform()->localRotation();
    entry->scale = owner.transform()->localScale();
    return *entry;
}

} // namespace LanguageEntries
