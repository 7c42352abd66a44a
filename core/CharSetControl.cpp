/*
 * Turns text in logical order into Arabic presentation forms laid out from left to right for
 * display. The constructor fills a table of letters, marks and neutral characters, indexed by
 * first character. Shape splits the text into lines, and ShapeLine walks each line through the
 * table, picks each letter's joined form and inserts pieces so that Arabic runs backwards while
 * digits and foreign text keep their order. Each piece remembers where it came from in the input,
 * in UTF-16 units. FixArabicSymbols caches the joined result by input text.
 */
#include "core/CharSetControl.h"

#include <algorithm>
#include <deque>

#include "core/Utf16.h"

namespace QVStandardArabic {
namespace {

constexpr int kJoining = CharSetControl::RightLinked | CharSetControl::LeftLinked;   // 6
constexpr int kDigit = CharSetControl::noDirection | CharSetControl::numbers;        // 48

bool IsLetter(const CharSetControl::ArCharSet& e) {
    // Whatever is neither a mark nor neutral counts as a letter, including entries that don't
    // join.
    return (e.Direction & (CharSetControl::WidthLess | CharSetControl::noDirection)) == 0;
}
bool IsDiacritic(const CharSetControl::ArCharSet& e) { return (e.Direction & CharSetControl::WidthLess) != 0; }
bool IsNeutral(const CharSetControl::ArCharSet& e) { return (e.Direction & CharSetControl::noDirection) != 0; }
// Both bits must be set: digits are neutral too, and ShapeLine treats them apart from other
// neutrals.
bool IsDigit(const CharSetControl::ArCharSet& e) { return (e.Direction & kDigit) == kDigit; }

// A segment while the line is built: text in UTF-16 units.
struct Piece {
    std::u16string str;
    bool leftToRight = false;
    int orginalSize = 0;
    int strPos = 0;
};

void InsertAt(std::deque<Piece>& pieces, std::size_t index, Piece piece) {
    // Clamping lets callers pass a position past the end, which then appends.
    index = std::min(index, pieces.size());
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(index), std::move(piece));
}

CharSetControl::StrIndex ToStrIndex(const Piece& p) {
    CharSetControl::StrIndex s;
    s.str = Utf16::ToUtf8(p.str);
    s.leftToRight = p.leftToRight;
    s.orginalSize = p.orginalSize;
    s.strSize = static_cast<int>(p.str.size());
    s.strPos = p.strPos;
    return s;
}

} // namespace

CharSetControl& CharSetControl::GCharSetControl() {
    static CharSetControl instance;
    return instance;
}

void CharSetControl::Add(std::u16string source, int direction) {
    ArCharSet e;
    e.charSize = static_cast<int>(source.size());
    e.sChar = std::move(source);
    e.Direction = direction;
    // uniindex is the next presentation code to hand out, and 0 means the entry gets none. A
    // letter joining on both sides takes four codes in the order alone, joined right, joined left,
    // joined both; one joining only to the right takes two. Entries therefore have to be added in
    // the order of the code block.
    if (uniindex != 0) {
        const char16_t c = uniindex;
        e.nChar = c;
        if (direction == kJoining) {
            e.rChar = static_cast<char16_t>(c + 1);
            e.lChar = static_cast<char16_t>(c + 2);
            e.rlChar = static_cast<char16_t>(c + 3);
            uniindex = static_cast<char16_t>(c + 4);
        } else if (direction == RightLinked) {
            e.rChar = static_cast<char16_t>(c + 1);
            uniindex = static_cast<char16_t>(c + 2);
        } else {
            uniindex = static_cast<char16_t>(c + 1);
        }
    }
    // Indexes under one first character stay in the order of adding, and the first match wins, so
    // longer sequences must be added before their single letters.
    byFirstChar_[e.sChar[0]].push_back(static_cast<std::uint16_t>(mCharSet.size()));
    mCharSet.push_back(std::move(e));
}

void CharSetControl::AddRange(char16_t first, char16_t last, const std::vector<char16_t>& rightJoining) {
    for (char16_t c = first; c <= last; ++c) {
        const bool right = std::find(rightJoining.begin(), rightJoining.end(), c) != rightJoining.end();
        Add(std::u16string(1, c), right ? RightLinked : kJoining);
    }
}

CharSetControl::CharSetControl() {
    // This entry has to stay first, because MatchAt recognizes it by index 0.
    uniindex = 0xFDF2;
    Add(u"\u0627\u0644\u0644\u0647", NotLinkable);   // Allah

    uniindex = 0x0621;
    Add(u"\u0621", NotLinkable);

    uniindex = 0xFEF5;
    // Lam and alef become one glyph. These pairs come before plain lam, which would otherwise
    // match first and leave the alef separate.
    for (char16_t alef : {u'\u0622', u'\u0623', u'\u0625', u'\u0627'}) Add(std::u16string{u'\u0644', alef}, RightLinked);

    uniindex = 0xFE81;
    const std::vector<char16_t> rightOnly = {0x0622, 0x0623, 0x0624, 0x0625, 0x0627, 0x0629,
                                             0x062F, 0x0630, 0x0631, 0x0632, 0x0648, 0x0649};
    // The second range continues the first one's numbering: 10 letters of two codes and 15 of four
    // take 80 codes, from 0xFE81 to 0xFED1. Changing rightOnly shifts every form after the change.
    // 0x0640 lies between the ranges and is added at the end.
    AddRange(0x0622, 0x063A, rightOnly);
    AddRange(0x0641, 0x064A, rightOnly);

    uniindex = 0xFB50;
    Add(u"\uFB50", RightLinked);
    for (char16_t c : {0xFB52, 0x067E, 0xFB5A, 0xFB5E, 0xFB62, 0x0679, 0xFB6A, 0xFB6E, 0xFB72, 0xFB76, 0x0686, 0xFB7E})
        Add(std::u16string(1, c), kJoining);
    for (char16_t c : {0xFB82, 0xFB84, 0xFB86, 0x0688, 0x0698, 0x0691}) Add(std::u16string(1, c), RightLinked);
    for (char16_t c : {0x06A9, 0x06AF, 0xFB96, 0xFB9A}) Add(std::u16string(1, c), kJoining);
    Add(u"\u06BA", RightLinked);
    Add(u"\uFBA0", RightLinked);
    // The repeat still uses up two codes, which brings uniindex to 0xFBA4 for the next entry;
    // removing it would shift the forms that follow.
    Add(u"\uFBA0", RightLinked);   // listed twice; the first always wins
    Add(u"\u06C0", RightLinked);
    Add(u"\u06C1", kJoining);
    Add(u"\u06BE", kJoining);

    uniindex = 0xFBAE;
    Add(u"\u06D2", RightLinked);
    Add(u"\u06D3", RightLinked);

    uniindex = 0xFBFC;
    Add(u"\u06CC", kJoining);

    uniindex = 0x061F;
    Add(u"\u061F", NotLinkable);

    // Each digit takes one code, so its form is the digit itself.
    uniindex = u'0';
    for (char16_t d = u'0'; d <= u'9'; ++d) Add(std::u16string(1, d), kDigit);

    // Brackets are given each other's code, because they must face the other way once the text
    // runs from right to left.
    uniindex = u')';
    Add(u"(", noDirection);
    uniindex = u'(';
    Add(u")", noDirection);

    uniindex = 0x061F;
    Add(u"?", noDirection);

    uniindex = 0x061B;
    Add(u";", noDirection);

    // From here entries get no forms: marks are copied as they are, and these neutrals keep their
    // own character.
    uniindex = 0;
    for (char16_t c : {0x064E, 0x064E, 0x064B, 0x064F, 0x064C, 0x0651, 0x0650, 0x064D, 0x0652})
        Add(std::u16string(1, c), WidthLess);
    for (char16_t c : std::u16string_view(u" ,.:\u060C_&^%$#@!~\\\"+-*/=")) Add(std::u16string(1, c), noDirection);

    // Filled by hand because all four forms are the same character, while Add would hand out
    // consecutive codes.
    ArCharSet tatweel;
    tatweel.sChar = u"\u0640";
    tatweel.lChar = tatweel.rChar = tatweel.rlChar = tatweel.nChar = 0x0640;
    tatweel.Direction = kJoining;
    tatweel.charSize = 1;
    byFirstChar_[0x0640].push_back(static_cast<std::uint16_t>(mCharSet.size()));
    mCharSet.push_back(tatweel);
}

const CharSetControl::ArCharSet* CharSetControl::RawMatchAt(std::u16string_view line, std::size_t p) const {
    if (p >= line.size()) return nullptr;
    auto it = byFirstChar_.find(line[p]);
    if (it == byFirstChar_.end()) return nullptr;
    for (std::uint16_t index : it->second) {
        const ArCharSet& e = mCharSet[index];
        // Near the end of the line substr returns fewer characters, so a longer entry simply
        // doesn't match.
        if (line.substr(p, e.sChar.size()) == e.sChar) return &e;
    }
    return nullptr;
}

const CharSetControl::ArCharSet* CharSetControl::MatchAt(std::u16string_view line, std::size_t p) const {
    if (p >= line.size()) return nullptr;
    auto it = byFirstChar_.find(line[p]);
    if (it == byFirstChar_.end()) return nullptr;
    for (std::uint16_t index : it->second) {
        const ArCharSet& e = mCharSet[index];
        if (line.substr(p, e.sChar.size()) != e.sChar) continue;
        if (index == 0) {
            // Allah followed by a letter that joins it is shaped letter by letter.
            const ArCharSet* next = RawMatchAt(line, p + e.sChar.size());
            // Skipping the entry lets the search go on to plain alef, which has the same first
            // character. The look-ahead uses RawMatchAt, so this rule isn't applied again to what
            // follows.
            if (next && (next->Direction & RightLinked)) continue;
        }
        return &e;
    }
    return nullptr;
}

const CharSetControl::ArCharSet* CharSetControl::NextEntry(std::u16string_view line, std::size_t from,
                                                           std::size_t& at) const {
    // Characters without an entry are stepped over; the caller sees them as the gap between from
    // and at.
    for (std::size_t p = from; p < line.size(); ++p) {
        if (const ArCharSet* e = MatchAt(line, p)) {
            at = p;
            return e;
        }
    }
    return nullptr;
}

int CharSetControl::FollowerClass(std::u16string_view line, const ArCharSet& e, std::size_t p) const {
    std::size_t q = p + static_cast<std::size_t>(e.charSize);
    const ArCharSet* next = MatchAt(line, q);
    if (!next) return 0;
    // A neutral looks only at its direct neighbour, while a letter looks past marks, so beh,
    // fatha, teh still reports teh and the two letters join.
    if (IsNeutral(e)) return next->Direction;
    while (next && IsDiacritic(*next)) {
        q += static_cast<std::size_t>(next->charSize);
        next = MatchAt(line, q);
    }
    return next ? next->Direction : 0;
}

bool CharSetControl::IsEnglishOnly(std::u16string_view line) const {
    std::size_t pos = 0;
    std::size_t at = 0;
    while (const ArCharSet* e = NextEntry(line, pos, at)) {
        // A single letter entry is enough to need shaping. Digits, punctuation and marks alone
        // don't count, so such a line stays whole and its brackets aren't swapped.
        if (!IsDiacritic(*e) && !IsNeutral(*e)) return false;
        pos = at + static_cast<std::size_t>(e->charSize);
    }
    return true;
}

void CharSetControl::ShapeLine(std::u16string_view line, std::size_t offset, std::vector<StrIndex>& out) const {
    if (line.empty()) return;
    const int base = static_cast<int>(offset);
    if (IsEnglishOnly(line)) {
        out.push_back(ToStrIndex({std::u16string(line), true, static_cast<int>(line.size()), base}));
        return;
    }

    // The front of pieces is the left edge of the line. pos is the first unread unit, run the
    // place where left-to-right text continues after a foreign piece, and rtl tells whether the
    // text is currently running right to left.
    std::deque<Piece> pieces;
    std::size_t pos = 0;
    bool prevJoins = false;
    std::size_t run = 0;
    bool rtl = false;
    std::size_t p = 0;
    while (const ArCharSet* e = NextEntry(line, pos, p)) {
        const std::size_t gap = p - pos;
        // Foreign text breaks the join between the letters on either side of it.
        if (gap > 0) prevJoins = false;
        const int follower = FollowerClass(line, *e, p);
        if (gap > 0) {
            Piece foreign{std::u16string(line.substr(pos, gap)), true, static_cast<int>(gap), base + static_cast<int>(pos)};
            // After Arabic the foreign text starts at the left edge; within left-to-right text it
            // goes behind what is already there. Beh followed by " abc 1" ends up as "abc", " ",
            // "1", " ", beh.
            InsertAt(pieces, rtl ? 0 : run, std::move(foreign));
            ++run;
            rtl = false;
            pos = p;
        } else {
            run = 0;
        }

        if (!IsNeutral(*e)) rtl = true;
        else if (follower & RightLinked) rtl = true;

        if (IsLetter(*e)) {
            const bool right = prevJoins && (e->Direction & RightLinked);
            const bool left = (follower & RightLinked) && (e->Direction & LeftLinked);
            // Joining needs both neighbours to agree. In beh, alef the beh joins only left and
            // becomes 0xFE8F + 2 = 0xFE91; the alef then joins right and becomes 0xFE8E.
            const char16_t form = right && left ? e->rlChar : right ? e->rChar : left ? e->lChar : e->nChar;
            InsertAt(pieces, 0, {std::u16string(1, form), false, e->charSize, base + static_cast<int>(p)});
            pos += static_cast<std::size_t>(e->charSize);
            prevJoins = (e->Direction & LeftLinked) != 0;
        } else if (IsDiacritic(*e)) {
            // prevJoins is left alone here, so a mark doesn't break the join between the letters
            // around it.
            InsertAt(pieces, 0, {e->sChar, false, 1, base + static_cast<int>(p)});
            pos += 1;
        } else {
            std::size_t n = 0;
            std::ptrdiff_t h = -1;
            // Takes the whole row of neutrals at once. Advancing by one is enough because neutral
            // entries are one unit long.
            while (const ArCharSet* m = MatchAt(line, p + n)) {
                if (!IsNeutral(*m)) break;
                const char16_t c = line[p + n];
                const char16_t text = rtl && m->nChar != 0 ? m->nChar : c;
                Piece piece{std::u16string(1, text), false, 1, base + static_cast<int>(p + n)};
                // Digits keep their order even in Arabic: for beh, "12" the 1 goes to index 0 and
                // the 2 to index 1, both left of beh. Any other neutral goes to the front and
                // resets h, so later digits start from the left edge again.
                if (rtl && !IsDigit(*m)) {
                    InsertAt(pieces, 0, std::move(piece));
                    h = -1;
                } else {
                    piece.leftToRight = true;
                    InsertAt(pieces, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run) + h + 1), std::move(piece));
                    ++h;
                }
                ++n;
            }
            // Only after foreign text does run move past these neutrals, so that more foreign text
            // lands to their right.
            if (run != 0) run += n;
            pos += n;
            prevJoins = false;
        }
    }
    // Characters after the last entry never show up as a gap in the loop, so they are placed here
    // by the same rule.
    if (pos < line.size()) {
        Piece rest{std::u16string(line.substr(pos)), true, static_cast<int>(line.size() - pos), base + static_cast<int>(pos)};
        InsertAt(pieces, rtl ? 0 : run, std::move(rest));
    }
    for (const Piece& piece : pieces) out.push_back(ToStrIndex(piece));
}

CharSetControl::CsRes CharSetControl::Shape(const std::string& text) const {
    CsRes res;
    res.orginalStr = text;
    const std::u16string input = Utf16::FromUtf8(text);
    const std::u16string_view all(input);
    if (all.find(nlChar) == std::u16string_view::npos) {
        ShapeLine(all, 0, res.strIndexs);
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = all.find(nlChar, start);
            // Each line is shaped on its own, so the order of lines is kept, and start turns its
            // positions into positions in the whole text. An empty line adds no piece, only its
            // line break.
            ShapeLine(all.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start),
                      start, res.strIndexs);
            if (end == std::u16string_view::npos) break;
            res.strIndexs.push_back({"\n", true, 1, 1, static_cast<int>(end)});
            start = end + 1;
        }
    }
    for (const StrIndex& s : res.strIndexs) res.convStr += s.str;
    return res;
}

std::string CharSetControl::FixArabicSymbols(const std::string& text) {
    // Shaping runs only on a miss, and the table keeps the full result with its pieces.
    if (const CsRes* cached = arabicTable.Find(text)) return cached->convStr;
    return arabicTable.Put(text, Shape(text)).convStr;
}

} // namespace QVStandardArabic
