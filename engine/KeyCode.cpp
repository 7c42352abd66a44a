/*
 * Holds the table of keys and answers lookups between codes, enumeration names and short input
 * names. BuildKeys lists each key once, and KeyTables derives its indexes from that list, so a new
 * key needs an entry there and nowhere else in these tables. Tables builds them on first use and
 * keeps them for the rest of the run. The public functions only read from them, which is why they
 * can hand out pointers and references into the tables.
 */
#include "engine/KeyCode.h"

#include <array>
#include <unordered_map>

namespace engine {
namespace {

// One row of the key list. It owns its strings, and KeyTables::names points into them.
struct KeyEntry {
    KeyCode code;
    std::string name;        // enumeration spelling
    std::string inputName;   // short lower-case name, "" when none
};

void Add(std::vector<KeyEntry>& keys, KeyCode code, std::string name, std::string inputName) {
    keys.push_back({code, std::move(name), std::move(inputName)});
}

// Built by appending: g++ 12 warns falsely on "literal" + std::to_string(...).
std::string Numbered(const char* prefix, int i, const char* suffix = "") {
    std::string text = prefix;
    text += std::to_string(i);
    text += suffix;
    return text;
}

// Steps from the first key of a run to its i-th neighbour, so the run must be consecutive in the
// enumeration: Offset(F1, 4) is 282 + 4 = 286, which is F5.
KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(static_cast<int>(first) + i); }

// The named keys between two numbered runs are listed in code order.
std::vector<KeyEntry> BuildKeys() {
    std::vector<KeyEntry> k;
    // The empty input name keeps None out of byInputName, so no input name resolves to it.
    Add(k, KeyCode::None, "None", "");
    Add(k, KeyCode::Backspace, "Backspace", "backspace");
    Add(k, KeyCode::Tab, "Tab", "tab");
    Add(k, KeyCode::Clear, "Clear", "clear");
    Add(k, KeyCode::Return, "Return", "return");
    Add(k, KeyCode::Pause, "Pause", "pause");
    Add(k, KeyCode::Escape, "Escape", "escape");
    Add(k, KeyCode::Space, "Space", "space");
    // These codes, 33 to 47, equal the ASCII codes of their characters, so the table needs only
    // the enumeration names.
    const std::array<std::pair<KeyCode, const char*>, 15> punctuation = {{
        {KeyCode::Exclaim, "Exclaim"}, {KeyCode::DoubleQuote, "DoubleQuote"}, {KeyCode::Hash, "Hash"},
        {KeyCode::Dollar, "Dollar"}, {KeyCode::Percent, "Percent"}, {KeyCode::Ampersand, "Ampersand"},
        {KeyCode::Quote, "Quote"}, {KeyCode::LeftParen, "LeftParen"}, {KeyCode::RightParen, "RightParen"},
        {KeyCode::Asterisk, "Asterisk"}, {KeyCode::Plus, "Plus"}, {KeyCode::Comma, "Comma"},
        {KeyCode::Minus, "Minus"}, {KeyCode::Period, "Period"}, {KeyCode::Slash, "Slash"},
    }};
    // The code itself supplies the input name: Exclaim is 33, which becomes "!".
    for (auto [code, name] : punctuation) Add(k, code, name, std::string(1, static_cast<char>(code)));
    // The digit row takes the bare digits as input names: i = 1 gives code 49, "Alpha1" and "1".
    for (int i = 0; i < 10; ++i) Add(k, Offset(KeyCode::Alpha0, i), Numbered("Alpha", i), std::to_string(i));
    // Codes 58 to 64 and 91 to 95 are ASCII too. The gap between them is where ASCII has its
    // capital letters; letter keys use the lower-case codes instead.
    const std::array<std::pair<KeyCode, const char*>, 12> symbols = {{
        {KeyCode::Colon, "Colon"}, {KeyCode::Semicolon, "Semicolon"}, {KeyCode::Less, "Less"},
        {KeyCode::Equals, "Equals"}, {KeyCode::Greater, "Greater"}, {KeyCode::Question, "Question"},
        {KeyCode::At, "At"}, {KeyCode::LeftBracket, "LeftBracket"}, {KeyCode::Backslash, "Backslash"},
        {KeyCode::RightBracket, "RightBracket"}, {KeyCode::Caret, "Caret"}, {KeyCode::Underscore, "Underscore"},
    }};
    for (auto [code, name] : symbols) Add(k, code, name, std::string(1, static_cast<char>(code)));
    Add(k, KeyCode::BackQuote, "BackQuote", "`");
    // The enumeration name is the capital and the input name the small letter: i = 2 gives code
    // 99, "C" and "c".
    for (int i = 0; i < 26; ++i) {
        char letter = static_cast<char>('a' + i);
        Add(k, Offset(KeyCode::A, i), std::string(1, static_cast<char>('A' + i)), std::string(1, letter));
    }
    Add(k, KeyCode::LeftCurlyBracket, "LeftCurlyBracket", "{");
    Add(k, KeyCode::Pipe, "Pipe", "|");
    Add(k, KeyCode::RightCurlyBracket, "RightCurlyBracket", "}");
    Add(k, KeyCode::Tilde, "Tilde", "~");
    Add(k, KeyCode::Delete, "Delete", "delete");
    // The brackets keep the keypad apart from the digit row: "[7]" is Keypad7, "7" is Alpha7.
    for (int i = 0; i < 10; ++i) {
        Add(k, Offset(KeyCode::Keypad0, i), Numbered("Keypad", i), Numbered("[", i, "]"));
    }
    Add(k, KeyCode::KeypadPeriod, "KeypadPeriod", "[.]");
    Add(k, KeyCode::KeypadDivide, "KeypadDivide", "[/]");
    Add(k, KeyCode::KeypadMultiply, "KeypadMultiply", "[*]");
    Add(k, KeyCode::KeypadMinus, "KeypadMinus", "[-]");
    Add(k, KeyCode::KeypadPlus, "KeypadPlus", "[+]");
    // Called "enter" because "return" already belongs to the main Return key.
    Add(k, KeyCode::KeypadEnter, "KeypadEnter", "enter");
    Add(k, KeyCode::KeypadEquals, "KeypadEquals", "equals");
    Add(k, KeyCode::UpArrow, "UpArrow", "up");
    Add(k, KeyCode::DownArrow, "DownArrow", "down");
    Add(k, KeyCode::RightArrow, "RightArrow", "right");
    Add(k, KeyCode::LeftArrow, "LeftArrow", "left");
    Add(k, KeyCode::Insert, "Insert", "insert");
    Add(k, KeyCode::Home, "Home", "home");
    Add(k, KeyCode::End, "End", "end");
    Add(k, KeyCode::PageUp, "PageUp", "page up");
    Add(k, KeyCode::PageDown, "PageDown", "page down");
    // Function keys count from 1 while i counts from 0, hence i + 1 in the names but plain i in
    // the offset.
    for (int i = 0; i < 15; ++i) {
        Add(k, Offset(KeyCode::F1, i), Numbered("F", i + 1), Numbered("f", i + 1));
    }
    Add(k, KeyCode::Numlock, "Numlock", "numlock");
    Add(k, KeyCode::CapsLock, "CapsLock", "caps lock");
    Add(k, KeyCode::ScrollLock, "ScrollLock", "scroll lock");
    Add(k, KeyCode::RightShift, "RightShift", "right shift");
    Add(k, KeyCode::LeftShift, "LeftShift", "left shift");
    Add(k, KeyCode::RightControl, "RightControl", "right ctrl");
    Add(k, KeyCode::LeftControl, "LeftControl", "left ctrl");
    Add(k, KeyCode::RightAlt, "RightAlt", "right alt");
    Add(k, KeyCode::LeftAlt, "LeftAlt", "left alt");
    Add(k, KeyCode::RightCommand, "RightCommand", "right cmd");
    Add(k, KeyCode::LeftCommand, "LeftCommand", "left cmd");
    Add(k, KeyCode::LeftWindows, "LeftWindows", "left super");
    Add(k, KeyCode::RightWindows, "RightWindows", "right super");
    Add(k, KeyCode::AltGr, "AltGr", "alt gr");
    Add(k, KeyCode::Help, "Help", "help");
    Add(k, KeyCode::Print, "Print", "print screen");
    Add(k, KeyCode::SysReq, "SysReq", "sys req");
    Add(k, KeyCode::Break, "Break", "break");
    Add(k, KeyCode::Menu, "Menu", "menu");
    for (int i = 0; i < 7; ++i) Add(k, Offset(KeyCode::Mouse0, i), Numbered("Mouse", i), Numbered("mouse ", i));
    // The last button gets code 330 + 19 = 349, the highest index that fits a table of
    // kKeyCodeLimit entries.
    for (int i = 0; i < 20; ++i) {
        Add(k, Offset(KeyCode::JoystickButton0, i), Numbered("JoystickButton", i), Numbered("joystick button ", i));
    }
    return k;
}

// All lookup structures over one key list. The entries must not be changed, moved or copied away
// after construction, because names holds raw pointers into their strings.
struct KeyTables {
    std::vector<KeyEntry> entries = BuildKeys();
    std::vector<KeyCode> codes;
    // Indexed by code. The braces set every slot to null, and codes that belong to no key stay
    // null.
    std::array<const char*, kKeyCodeLimit> names{};
    std::unordered_map<std::string, KeyCode> byName;
    std::unordered_map<std::string, KeyCode> byInputName;

    // Runs after entries is complete, so the c_str pointers taken here stay valid. emplace keeps
    // the first entry if a name occurs twice, so the order in BuildKeys would decide such a clash.
    KeyTables() {
        for (const auto& e : entries) {
            codes.push_back(e.code);
            names[static_cast<std::size_t>(e.code)] = e.name.c_str();
            byName.emplace(e.name, e.code);
            if (!e.inputName.empty()) byInputName.emplace(e.inputName, e.code);
        }
    }
};

// A function-local static is built once, on the first call, even when several threads arrive
// together.
const KeyTables& Tables() {
    static const KeyTables tables;
    return tables;
}

} // namespace

// Codes outside the table and gaps inside it both give "", never null: -1 fails the range check,
// while 314 lies between AltGr and Help and finds a null slot.
const char* KeyCodeName(KeyCode code) {
    int index = static_cast<int>(code);
    if (index < 0 || index >= kKeyCodeLimit) return "";
    const char* name = Tables().names[static_cast<std::size_t>(index)];
    return name ? name : "";
}

// On failure code is left as it was, so a caller may preset a default.
bool KeyCodeFromName(const std::string& name, KeyCode& code) {
    const auto& map = Tables().byName;
    auto it = map.find(name);
    if (it == map.end()) return false;
    code = it->second;
    return true;
}

const std::vector<KeyCode>& AllKeyCodes() { return Tables().codes; }

// Matching is exact, so "a" finds KeyCode::A but "A" does not. As above, code is written only on
// success.
bool KeyCodeFromInputName(const std::string& name, KeyCode& code) {
    const auto& map = Tables().byInputName;
    auto it = map.find(name);
    if (it == map.end()) return false;
    code = it->second;
    return true;
}

} // namespace engine
