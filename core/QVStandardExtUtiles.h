#pragma once
// The in-house utility library: text and array helpers (scene-tree and picture helpers
// sit beside them). Errors go straight to the engine log.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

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

private:
    static std::string TextOf(const std::string& s) { return s; }
    static std::string TextOf(const char* s) { return s ? s : ""; }
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    static std::string TextOf(T v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else return std::to_string(v);
    }
};

} // namespace QVStandardExt
