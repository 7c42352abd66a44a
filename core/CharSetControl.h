#pragma once
// Arabic shaping for renderers that draw one glyph per character, left to right: each
// letter takes its presentation form from its neighbours, lam-alef and the word Allah
// become ligatures, and the line is put into right-to-left visual order while digit
// groups and foreign (Latin) runs keep their own order. Text is UTF-8 outside; inside,
// positions and lengths count UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/LruCache.h"

namespace QVStandardArabic {

class CharSetControl {
public:
    // Bit set; classes are combined and tested bitwise.
    enum CharLinkAndDirection : int {
        NotLinkable = 0,
        RightLinked = 2,    // joins the preceding letter
        LeftLinked = 4,     // joins the following letter
        WidthLess = 8,      // diacritic, transparent for joining
        noDirection = 16,   // neutral
        numbers = 32,       // with noDirection: a digit
    };

    struct ArCharSet {
        std::u16string sChar;   // matched source: one character, lam-alef, or Allah
        char16_t lChar = 0;     // initial
        char16_t rChar = 0;     // final
        char16_t rlChar = 0;    // medial
        char16_t nChar = 0;     // isolated; for a neutral its right-to-left substitute
        int Direction = NotLinkable;
        int charSize = 0;
    };

    // One piece of the display text.
    struct StrIndex {
        std::string str;          // UTF-8
        bool leftToRight = false;
        int orginalSize = 0;      // input characters it stands for
        int strSize = 0;          // its length in the display text
        int strPos = 0;           // position of its first input character
    };

    struct CsRes {
        std::string convStr;      // display text
        std::string orginalStr;   // input text
        std::vector<StrIndex> strIndexs;
    };

    static constexpr char16_t nlChar = u'\n';
    // Results kept; the cache is fed by outside text (chat, news), so it is bounded.
    static constexpr std::size_t kCacheCapacity = 1024;

    static CharSetControl& GCharSetControl();

    // Whether every bit of b is set in a.
    static bool ComparEnum(int a, int b) { return (a & b) == b; }

    // The display text of text as a right-to-left paragraph (cached).
    std::string FixArabicSymbols(const std::string& text);
    // The whole result, computed afresh.
    CsRes Shape(const std::string& text) const;

    const std::vector<ArCharSet>& CharSet() const { return mCharSet; }
    std::size_t CachedCount() const { return arabicTable.size(); }

private:
    CharSetControl();
    CharSetControl(const CharSetControl&) = delete;
    CharSetControl& operator=(const CharSetControl&) = delete;

    void Add(std::u16string source, int direction);
    void AddRange(char16_t first, char16_t last, const std::vector<char16_t>& rightJoining);

    const ArCharSet* RawMatchAt(std::u16string_view line, std::size_t p) const;
    const ArCharSet* MatchAt(std::u16string_view line, std::size_t p) const;
    const ArCharSet* NextEntry(std::u16string_view line, std::size_t from, std::size_t& at) const;
    int FollowerClass(std::u16string_view line, const ArCharSet& e, std::size_t p) const;
    bool IsEnglishOnly(std::u16string_view line) const;
    void ShapeLine(std::u16string_view line, std::size_t offset, std::vector<StrIndex>& out) const;

    std::vector<ArCharSet> mCharSet;
    std::unordered_map<char16_t, std::vector<std::uint16_t>> byFirstChar_;   // entry indices in table order
    LruCache<std::string, CsRes> arabicTable{kCacheCapacity};
    char16_t uniindex = 0;
};

} // namespace QVStandardArabic
