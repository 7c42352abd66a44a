/*
 * Turns keys with inline marks into text of a chosen language. The table is loaded on first use:
 * EnsureLoaded passes the resource to ReadTable, which fills both the key table and a reverse map
 * from cell texts to keys. Get cuts a key at its "_t" and "_s" spans, looks up the translatable
 * parts and joins the results, while Translate goes from a shown text back to its key and then
 * through Get. All of it works on one shared State.
 */
#include "ui/Translations.h"

#include <cctype>
#include <string_view>

#include "core/Debug.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "ui/LocalizeContainer.h"
#include "ui/TextureLocalizeContainer.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr const char* kLanguageKey = "Language";

struct State {
    bool loaded = false;
    Translations::Table table;
    Translations::ReverseTable keys;
    // N means the preference has not been read yet; CurrentLanguage replaces it on the first call.
    LanguageCode current = LanguageCode::N;
    // Cleared and refilled by each Get, which lets the vector keep its storage between lookups.
    std::vector<Translations::SubTranslate> parts;
    std::string scratch;
};

State& S() {
    static State s;
    return s;
}

// Strips spaces only, so a part that is just a line break survives for Get to recognise.
std::string_view TrimSpaces(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

std::string_view TrimWhite(std::string_view s) {
    // The cast is needed because isspace is undefined for negative values, which bytes of UTF-8
    // text can be where char is signed.
    auto white = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t b = 0, e = s.size();
    while (b < e && white(s[b])) ++b;
    while (e > b && white(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Turns the two characters backslash and n into one line break. The search resumes at at + 2, just
// behind the replaced pair.
void ReplaceEscapes(std::string& s) {
    std::size_t at = s.find("\\n");
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = s.find("\\n", from)) {
        out.append(s, from, at - from);
        out += '\n';
        from = at + 2;
    }
    out.append(s, from, std::string::npos);
    s = std::move(out);
}

// Returns one piece more than there are marks, empty ones included: "a_,_" split at "_,_" gives
// "a" and "". The pieces are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view mark) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(mark, from);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(from));
            return out;
        }
        out.push_back(text.substr(from, at - from));
        from = at + mark.size();
    }
}

void AddPart(std::vector<Translations::SubTranslate>& parts, std::string_view text, bool translate) {
    parts.push_back({std::string(text), translate});
}

// "_t" spans: the text around and inside each span becomes a part of its own.
void SplitTranslateSpans(const std::string& key, std::vector<Translations::SubTranslate>& parts) {
    // A key without spans is a single translatable part; an empty one gives no part at all.
    if (key.find("_t") == std::string::npos) {
        if (!key.empty()) AddPart(parts, key, true);
        return;
    }
    std::string_view work = key;
    while (work.find("_t") != std::string_view::npos) {
        std::size_t at = work.find("_t");
        if (auto before = TrimSpaces(work.substr(0, at)); !before.empty()) AddPart(parts, before, true);
        work = work.substr(at + 2);
        std::size_t end = work.find("t_");
        // An unclosed span is logged and its mark dropped; the text behind it is still handled as
        // translatable.
        if (end == std::string_view::npos) {
            Debug::LogError("can not find t_");
        } else {
            if (auto inside = TrimSpaces(work.substr(0, end)); !inside.empty()) AddPart(parts, inside, true);
            work = work.substr(end + 2);
        }
        // The loop ends once no mark is left, so the tail has to be added here. "A _tBt_ C" gives
        // A and B from the span, then C.
        if (!work.empty() && work.find("_t") == std::string_view::npos) {
            AddPart(parts, TrimSpaces(work), true);
            break;
        }
    }
}

// "_s" spans: the text inside is literal; the pieces take the part's place and are examined too.
void SplitLiteralSpans(std::vector<Translations::SubTranslate>& parts) {
    // The index stays put after a replacement, so the new pieces are searched for marks as well.
    // This ends because each replacement removes at least one mark.
    for (std::size_t i = 0; i < parts.size();) {
        if (parts[i].text.find("_s") == std::string::npos) {
            ++i;
            continue;
        }
        // Owns the characters that the views in work point to while the pieces are built.
        const std::string text = std::move(parts[i].text);
        std::vector<Translations::SubTranslate> pieces;
        std::string_view work = text;
        while (work.find("_s") != std::string_view::npos) {
            std::size_t at = work.find("_s");
            if (auto before = TrimSpaces(work.substr(0, at)); !before.empty()) AddPart(pieces, before, true);
            work = work.substr(at + 2);
            std::size_t end = work.find("s_");
            if (end == std::string_view::npos) {
                Debug::LogError("can not find s_");
                continue;
            }
            // False keeps this piece out of the table lookup, which suits numbers and names placed
            // inside a key.
            if (auto inside = TrimSpaces(work.substr(0, end)); !inside.empty()) AddPart(pieces, inside, false);
            work = work.substr(end + 2);
        }
        if (auto rest = TrimSpaces(work); !rest.empty()) AddPart(pieces, rest, true);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(pieces.begin()),
                     std::make_move_iterator(pieces.end()));
    }
}

// The index into Translation::translations; -1 stands for a language without a column.
int ColumnOf(LanguageCode code) {
    switch (code) {
        case LanguageCode::EN: return 0;
        case LanguageCode::AR: return 1;
        case LanguageCode::ES: return 2;
        default: return -1;
    }
}

void EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    // Set before the load, so a missing resource is logged once and not looked for again at every
    // lookup.
    s.loaded = true;
    s.current = LanguageCode::N;
    auto asset = engine::Resources::Load<engine::TextAsset>("Translations");
    if (!asset) {
        Debug::LogError("language asset not found");
        return;
    }
    Translations::ReadTable(asset->text(), s.table, s.keys);
}

} // namespace

void Translations::ReadTable(const std::string& text, Table& table, ReverseTable& keys) {
    for (std::string_view row : Split(text, "_n_")) {
        std::vector<std::string_view> cells = Split(row, "_,_");
        // A row needs a key and at least one text; this also drops the empty piece behind a final
        // row mark.
        if (cells.size() < 2) continue;
        std::string key(cells[0]);
        ReplaceEscapes(key);
        if (key.empty()) continue;
        // Trimming comes after the escapes are replaced, so line breaks around the key go too,
        // whether real or escaped.
        key = std::string(TrimWhite(key));
        // The first row with a key wins, and a later one adds nothing to either map.
        if (table.count(key)) {
            Debug::LogError("Translations for " + key + " already exists");
            continue;
        }
        Translation& t = table[key];
        // The raw cell, before trimming and escapes, also leads to the key, so Translate accepts
        // it.
        keys[std::string(cells[0])] = key;
        // Cell c fills column c - 1: with four cells, 1 to 3 go to 0 to 2. Further cells are
        // ignored, and missing ones leave their column unset.
        for (std::size_t c = 1; c < cells.size() && c <= t.translations.size(); ++c) {
            t.translations[c - 1] = std::string(cells[c]);
            // When two rows share a text, the row read last owns the reverse entry.
            keys[std::string(cells[c])] = key;
        }
    }
}

LanguageCode Translations::CurrentLanguage() {
    EnsureLoaded();
    State& s = S();
    if (s.current == LanguageCode::N) {
        int stored = engine::PlayerPrefs::GetInt(kLanguageKey, -1);
        // No stored choice: English becomes the language and is saved at once.
        if (stored == -1) {
            s.current = LanguageCode::EN;
            engine::PlayerPrefs::SetInt(kLanguageKey, static_cast<int>(s.current));
            engine::PlayerPrefs::Save();
        } else {
            s.current = static_cast<LanguageCode>(stored);
        }
    }
    return s.current;
}

void Translations::SetCurrentLanguage(LanguageCode code) {
    // Loading has to come first, because EnsureLoaded sets current back to N.
    EnsureLoaded();
    S().current = code;
    engine::PlayerPrefs::SetInt(kLanguageKey, static_cast<int>(code));
    engine::PlayerPrefs::Save();
}

const std::vector<LanguageCode>& Translations::Languages() {
    static const std::vector<LanguageCode> codes{LanguageCode::EN, LanguageCode::AR, LanguageCode::ES};
    return codes;
}

const Translations::Table& Translations::Dictionary() {
    EnsureLoaded();
    return S().table;
}

std::string Translations::Get(const std::string& key) { return Get(key, CurrentLanguage()); }

// Translates the parts of a key and joins them with spaces. "Level _s5s_" becomes the translatable
// part "Level" and the literal "5", so the result is the text for "Level", a space and "5".
std::string Translations::Get(const std::string& rawKey, LanguageCode code) {
    EnsureLoaded();
    if (rawKey.empty()) return "";
    State& s = S();
    std::string key(TrimSpaces(rawKey));
    ReplaceEscapes(key);
    std::vector<SubTranslate>& parts = s.parts;
    parts.clear();
    SplitTranslateSpans(key, parts);
    SplitLiteralSpans(parts);

    const int column = ColumnOf(code);
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SubTranslate& part = parts[i];
        const bool lineBreak = part.translate && part.text == "\n";
        if (lineBreak) {
            result += '\n';
        } else if (part.translate) {
            auto row = s.table.find(part.text);
            // One unknown part gives up the whole lookup and returns the key, trimmed and with
            // escapes replaced.
            if (row == s.table.end()) return key;
            // A known key without a text in this column adds nothing, rather than falling back to
            // another language.
            if (column >= 0 && row->second.translations[static_cast<std::size_t>(column)])
                result += *row->second.translations[static_cast<std::size_t>(column)];
        } else {
            result += part.text;
        }
        // No space follows a line break, so the next line starts at its margin.
        if (i + 1 < parts.size() && !lineBreak) result += ' ';
    }
    return result;
}

std::string Translations::Translate(const std::string& text) { return Translate(text, CurrentLanguage()); }

std::string Translations::Translate(const std::string& text, LanguageCode) {
    EnsureLoaded();
    // The match is exact, spaces included; a text that is not in the map comes back unchanged.
    auto it = S().keys.find(text);
    if (it == S().keys.end()) return text;
    return Get(it->second);
}

void Translations::SwitchLanguageTo(LanguageCode code) {
    // Must precede the notifications: TextureLocalizeContainer ignores the code it is handed and
    // asks CurrentLanguage.
    SetCurrentLanguage(code);
    for (auto* c : engine::FindObjectsOfType<LocalizeContainer>())
        if (c->isActiveAndEnabled()) c->SwitchLanguage(code);
    for (auto* c : engine::FindObjectsOfType<TextureLocalizeContainer>())
        if (c->isActiveAndEnabled()) c->SwitchLanguage(code);
    ResetGraphics();
}

void Translations::ResetGraphics() {
    for (auto* t : engine::FindObjectsOfType<UITextureDynamic>())
        if (t->isActiveAndEnabled()) t->Set();
}

bool Translations::IsCurrentLanguage(LanguageCode code) { return code == CurrentLanguage(); }

std::string Translations::GetReadableName(LanguageCode code) {
    EnsureLoaded();
    const char* name = LanguageReadableName(code);
    // An empty readable name falls back to the name of the code.
    return *name ? std::string(name) : LanguageName(code);
}

void Translations::ResetForTests() { S() = State{}; }
