#pragma once
// The in-house utility library: text and array helpers (scene-tree and picture helpers
// sit beside them). Errors go straight to the engine log.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Transform.h"

namespace engine {
class RectTransform;
class Texture2D;
struct Bounds;
}

namespace QVStandardExt {

class UTILES {
public:
    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool NotNullOrEmpty(const std::string& text) { return !text.empty(); }

    // Each element's text joined with divider between elements.
    template <class T>
    static std::string toString(const std::vector<T>& items, const std::string& divider) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += divider;
            out += TextOf(items[i]);
        }
        return out;
    }

    static bool IsArabic(const std::string& text);
    static std::string ToArabic(const std::string& text);
    // False for empty text or any letter U+0627..U+0649; else whether a..z occurs (any case).
    static bool IsLocalizable(const std::string& text);
    static std::string ToHindi(const std::string& text);
    // Moves the Devanagari vowel sign I (U+093F) in front of its consonant.
    static std::string fixHindiGlyph(const std::string& text);
    // Without leading and trailing Unicode white space.
    static std::string Trim(const std::string& text);
    // Trimmed, split at every single space, words in reverse order.
    static std::string FlipWords(const std::string& text);
    // Nearest integer, halves to even.
    static std::int32_t ToInt(float value);

    template <class T>
    static bool Find(const std::vector<T>& items, const T& value) {
        return IndexOf(items, value) >= 0;
    }
    template <class T>
    static int IndexOf(const std::vector<T>& items, const T& value) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == value) return static_cast<int>(i);
        return -1;
    }
    template <class Container>
    static bool ValidIndex(const Container& items, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < items.size();
    }

    // Largest side accepted from a texture text, in the text's fields and in its picture.
    static constexpr int kMaxTextureSide = 4096;

    // Texture text form: width + "imageW" + height + "imageH" + Base64 of the PNG file.
    static std::string getStringData(const engine::Texture2D& texture);
    // Re-creates the texture as 24-bit RGB from such a text (the PNG's own size wins). An
    // empty text, a missing marker, bad digits, a size beyond the picture limit, bad Base64
    // or a PNG that does not decode are logged and leave the texture as it was (false).
    static bool setFromStringData(engine::Texture2D& texture, const std::string& text);

    // Scene tree and components (main thread only). Children are visited in sibling order;
    // a null start gives nothing.

    // Switches every direct child named name; other children are searched in turn, the
    // subtree below a match is not.
    static void enableChildrenByName(engine::Transform* root, bool active, const std::string& name);
    // "/" + name for a root, else the parent's path + "/" + name.
    static std::string GetPath(const engine::Transform* transform);
    static std::string GetPath(const engine::GameObject* object);
    // Among every object held (inactive ones and templates too): the path with "_inst_"
    // after its first character first, then the path itself.
    static engine::Transform* Find(const std::string& fullPath);
    // Parents child under parent with an identity local pose.
    static void AddAsRoot(engine::GameObject* child, engine::GameObject* parent);
    static void ClearChildren(engine::Transform* transform);
    // The object's layout rectangle, or none.
    static engine::RectTransform* GetRect(const engine::GameObject* object);
    // The rectangle's world corners taken into its own local space, boxed axis by axis.
    static engine::Bounds GetBounds(const engine::RectTransform* rect);
    static void setDirty(const engine::Object* object) {}

    // The T on the object itself, else the first found depth-first below it.
    template <class T>
    static T* GetComponentBy(const engine::Transform* transform) {
        if (!transform) return nullptr;
        if (T* own = transform->GetComponent<T>()) return own;
        for (const engine::Transform* child : transform->children())
            if (T* found = GetComponentBy<T>(child)) return found;
        return nullptr;
    }
    // The first T of every object of the subtree, in pre-order.
    template <class T>
    static void findAllComponents(const engine::Transform* transform, std::vector<T*>& results) {
        if (!transform) return;
        if (T* own = transform->GetComponent<T>()) results.push_back(own);
        for (const engine::Transform* child : transform->children()) findAllComponents<T>(child, results);
    }
    template <class T>
    static void GetComponentsBy(const engine::Transform* transform, std::vector<T*>& results) {
        findAllComponents<T>(transform, results);
    }
    template <class T>
    static std::vector<T*> GetComponentsBy(const engine::Transform* transform) {
        std::vector<T*> results;
        findAllComponents<T>(transform, results);
        return results;
    }
    template <class T>
    static std::vector<T*> getAllComponents(const engine::Transform* transform) {
        return GetComponentsBy<T>(transform);
    }
    template <class T>
    static std::vector<T*> getAllComponents(const engine::Component* component) {
        return GetComponentsBy<T>(component ? component->transform() : nullptr);
    }
    template <class T>
    static std::vector<T*> getAllComponents(const engine::GameObject* object) {
        return GetComponentsBy<T>(object ? object->transform() : nullptr);
    }

    // Depth-first below the start: the T of the first object named name that has one.
    template <class T>
    static T* findChildByName(const engine::Transform* transform, const std::string& name) {
        if (!transform) return nullptr;
        for (const engine::Transform* child : transform->children()) {
            if (child->gameObject()->name() == name)
                if (T* found = child->GetComponent<T>()) return found;
            if (T* found = findChildByName<T>(child, name)) return found;
        }
        return nullptr;
    }
    template <class T>
    static T* findChildByName(const engine::GameObject* object, const std::string& name) {
        return findChildByName<T>(object ? object->transform() : nullptr, name);
    }

    template <class T>
    static T* GetOrAdd(engine::GameObject* object) {
        if (!object) return nullptr;
        if (T* own = object->GetComponent<T>()) return own;
        return object->AddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* object) { return GetOrAdd<T>(object); }
    template <class T>
    static T* GetOrAddComponent(engine::Component* component) {
        return GetOrAdd<T>(component ? component->gameObject() : nullptr);
    }

    // The T of the nearest proper ancestor that has one.
    template <class T>
    static T* GetParent(const engine::Transform* transform) {
        for (const engine::Transform* t = transform ? transform->parent() : nullptr; t; t = t->parent())
            if (T* found = t->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    static T* GetParent(const engine::GameObject* object) {
        return GetParent<T>(object ? object->transform() : nullptr);
    }

    template <class T>
    static void SetCompnentEnable(engine::GameObject* object, bool enabled) {
        if (!object) return;
        if (T* own = object->GetComponent<T>()) own->SetEnabled(enabled);
    }

private:
    static std::string TextOf(const std::string& s) { return s; }
    static std::string TextOf(const char* s) { return s ? s : ""; }
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    static std::string TextOf(T v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else return std::to_string(v);
    }
    static std::string TextOf(float v) { return engine::NumberText::Format(v); }
    static std::string TextOf(double v) { return engine::NumberText::Format(v); }
};

} // namespace QVStandardExt
