#pragma once
// Scene-tree searches, component switching, and small text and byte helpers.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

// Hierarchy searches walk the children of the start depth-first in sibling order (a child,
// then its subtree, then the next child); the start itself is never tested. With
// ignoreCase the single-result searches compare lower-cased names on the first level
// only; the multi-result searches at every level.
class ZDUtiles {
public:
    static engine::GameObject* findChildByName(const engine::GameObject* object, const std::string& name,
                                               bool ignoreCase = false);
    static engine::GameObject* findGoByName(const engine::GameObject* object, const std::string& name,
                                            bool ignoreCase = false) {
        return findChildByName(object, name, ignoreCase);
    }

    // The T of the first matching object that has one; a match without a T goes on searching.
    template <class T>
    static T* findChildByName(const engine::Transform* transform, const std::string& name, bool ignoreCase = false) {
        if (!transform) return nullptr;
        for (const engine::Transform* child : transform->children()) {
            if (NamesEqual(child->gameObject()->name(), name, ignoreCase))
                if (T* found = child->GetComponent<T>()) return found;
            if (T* found = findChildByName<T>(child, name, false)) return found;
        }
        return nullptr;
    }
    template <class T>
    static T* findChildByName(const engine::Component* component, const std::string& name) {
        return findChildByName<T>(component ? component->transform() : nullptr, name, false);
    }
    template <class T>
    static T* findChildByName(const engine::GameObject* object, const std::string& name, bool ignoreCase) {
        return findChildByName<T>(object ? object->transform() : nullptr, name, ignoreCase);
    }

    template <class T>
    static void findChildsByName(const engine::Transform* transform, const std::string& name, std::vector<T*>& results,
                                 bool ignoreCase = false) {
        if (!transform) return;
        for (const engine::Transform* child : transform->children()) {
            if (NamesEqual(child->gameObject()->name(), name, ignoreCase))
                if (T* found = child->GetComponent<T>()) results.push_back(found);
            findChildsByName<T>(child, name, results, ignoreCase);
        }
    }
    template <class T>
    static void findChildsContainsName(const engine::Transform* transform, const std::string& text,
                                       std::vector<T*>& results, bool ignoreCase = false) {
        if (!transform) return;
        for (const engine::Transform* child : transform->children()) {
            if (NameContains(child->gameObject()->name(), text, ignoreCase))
                if (T* found = child->GetComponent<T>()) results.push_back(found);
            findChildsContainsName<T>(child, text, results, ignoreCase);
        }
    }
    static void findChildsContainsName(const engine::Transform* transform, const std::string& text,
                                       std::vector<engine::GameObject*>& results, bool ignoreCase = false);

    // A child whose name occurs inside name; on the first level with ignoreCase both are
    // lower-cased and a non-empty shouldHas must occur in the child's lower-cased name
    // (without ignoreCase, in the child's name).
    static engine::GameObject* findChildByNameIsPartOf(const engine::GameObject* object, const std::string& name,
                                                       bool ignoreCase, const std::string& shouldHas);

    static engine::Transform* getMainParent(engine::Transform* transform);
    static engine::GameObject* getMainParent(engine::GameObject* object);
    static engine::Transform* getMainParent(engine::Component* component);

    // Enables or disables each live component, except those whose object's lower-cased
    // name contains the lower-cased exclude (none excepted when exclude is empty).
    template <class Components>
    static void SetEnabled(const Components& components, bool enabled, const std::string& exclude = "") {
        for (const auto& item : components) {
            engine::Behaviour* c = item;
            if (!c || !c->gameObject()) continue;
            if (!exclude.empty() && NameContains(c->gameObject()->name(), exclude, true)) continue;
            c->SetEnabled(enabled);
        }
    }

    // Among every object held, inactive ones and templates too (see QVStandardExt UTILES Find).
    static engine::Transform* Find(const std::string& fullPathName);
    // Registers the renderers of every shadow-only mesh under root with each motion-blur effect.
    static void ExecludeFromBlur(engine::GameObject* root);

    // Base64 (RFC 4648, padded) of the text's bytes.
    static std::string ToBase64(const std::string& text);
    // The id in front of "_#$_" + bundle identifier.
    static std::string GetFirstPartId(const std::string& profileId);

    // Colour array: count as unsigned 16 bits, then r, g, b, a as 32-bit floats, little-endian.
    static std::optional<std::vector<std::uint8_t>> Serialize(const std::vector<engine::Color>* colours);
    // A short buffer gives the colours read so far and zero for the rest (reported);
    // fewer than two bytes give none.
    static std::optional<std::vector<engine::Color>> DeserializeColor(std::span<const std::uint8_t> bytes);

    static constexpr std::size_t kMaxColours = 65535;

    static std::string ToLower(const std::string& text);

private:
    static bool NamesEqual(const std::string& a, const std::string& b, bool ignoreCase) {
        return ignoreCase ? ToLower(a) == ToLower(b) : a == b;
    }
    static bool NameContains(const std::string& name, const std::string& text, bool ignoreCase) {
        return ignoreCase ? ToLower(name).find(ToLower(text)) != std::string::npos : name.find(text) != std::string::npos;
    }
};
