/*
 * Checks the key-to-text lookup, the stored language and what a language switch does to live
 * labels and pictures. The fixture puts a small table in place for each test. Get then turns a key
 * into one column's text, Translate goes from a text back to its row, and CurrentLanguage reads
 * its value from the player preferences. The switch test builds real objects and follows the order
 * of storing, label update and picture update through the results and the log. The last test
 * replaces the small table with the shipped one and checks its rows.
 */
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/LocalizeContainer.h"
#include "ui/TextureLocalizeContainer.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

namespace localize_tests {

using Tr = ::Translations;

// Rows one per line, the way the shipped file is written.
const char* kTable =
    "Level_,_Level_,_LevelAR_,_Nivel_n_\n"
    "Start_,_Start_,_StartAR_n_\n"
    "OnlyEn_,_Only English_n_\n"
    "A_,_a_,_a-ar_,_a-es_n_\n"
    "B_,_b_n_\n"
    "D_,_d_n_\n"
    "E_,_e_n_\n"
    "  Padded  _,_Padded text_n_\n"
    "Dup_,_first_n_\n"
    "Dup_,_second_n_\n"
    "Two\\nLines_,_two lines_n_\n"
    "NoCells_n_\n"
    "   _,_empty key text";

// The fixture has the same name as the class under test and hides it inside this namespace, so the
// tests reach the real class through the alias Tr. In the table, "_,_" parts the cells and "_n_"
// ends a row. The first cell is the key, followed by English, Arabic and Spanish. The line feed
// after "_n_" falls into the next row's key cell, so keys must lose their outer white space before
// they can match.
class Translations : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        UseTable(kTable);
    }
    // Reads the preferences file itself, so a value held only in memory does not show up here. A
    // file that cannot be opened gives an empty string, which makes the search for the key fail.
    static std::string StoredFile() {
        std::ifstream in(engine::PlayerPrefs::FilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Merely asking for the language on a first start writes the default, 44 for English, and flushes
// it.
TEST_F(Translations, FirstStartIsEnglishAndStoredAtOnce) {
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Language"));
    EXPECT_EQ(Tr::CurrentLanguage(), LanguageCode::EN);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 44);
    EXPECT_NE(StoredFile().find("Language"), std::string::npos);   // flushed to disk

    // The reset comes first so that the next CurrentLanguage call takes its value from the
    // preferences again: 57 comes back as Spanish.
    Tr::ResetForTests();
    engine::PlayerPrefs::SetInt("Language", 57);
    EXPECT_EQ(Tr::CurrentLanguage(), LanguageCode::ES);
    Tr::SetCurrentLanguage(LanguageCode::AR);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 5);
    EXPECT_TRUE(Tr::IsCurrentLanguage(LanguageCode::AR));
}

// A known row without a cell for the language gives an empty string, while an unknown key comes
// back as text with its "\\n" turned into a real line break. In a composite key, "_t" to "t_"
// marks a part to look up and "_s" to "s_" a part kept as written. The parts are joined by one
// space, with none after a line break. For "A _tB _sCs_ Dt_ E" in Spanish, only A has a cell, so
// the five parts are "a-es", "", "C", "" and "", and the four joining spaces give "a-es  C  ".
TEST_F(Translations, GetByLanguage) {
    struct Case {
        LanguageCode language;
        std::string key, expected;
    } cases[] = {
        {LanguageCode::EN, "Level", "Level"},
        {LanguageCode::EN, "  Level  ", "Level"},
        {LanguageCode::EN, "", ""},
        {LanguageCode::EN, "Missing\\nKey", "Missing\nKey"},
        {LanguageCode::EN, "Two\\nLines", "two lines"},
        {LanguageCode::AR, "Level", "LevelAR"},
        {LanguageCode::ES, "Level", "Nivel"},
        {LanguageCode::ES, "Start", ""},                       // no Spanish cell
        {LanguageCode::AR, "OnlyEn", ""},
        {LanguageCode::FR, "Level", ""},
        {LanguageCode::FR, "Level _s12s_", " 12"},
        {LanguageCode::EN, "A _tB _sCs_ Dt_ E", "a b C d e"},
        {LanguageCode::ES, "A _tB _sCs_ Dt_ E", "a-es  C  "},
        {LanguageCode::EN, "_tLevelt_ _tStartt_", "Level Start"},
        {LanguageCode::EN, "\\n_tLevelt_", "\nLevel"},
        {LanguageCode::EN, "_tLevelt_\\n_tStartt_", "Level \nStart"},
        {LanguageCode::EN, "Level\\n_tStartt_", "Level\n_tStartt_"},   // only spaces are trimmed
        {LanguageCode::EN, "Level _tNopet_", "Level _tNopet_"},   // one unknown part: the key
        {LanguageCode::EN, "Dup", "first"},
        {LanguageCode::EN, "Padded", "Padded text"},
        {LanguageCode::EN, "NoCells", "NoCells"},
        {LanguageCode::EN, "_s12s_", "12"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tr::Get(c.key, c.language), c.expected) << c.key;
    // Reading the table logs the repeated key and keeps the first row, which is why "Dup" gave
    // "first" above.
    EXPECT_TRUE(debugLog.Has("Translations for Dup already exists"));
    EXPECT_EQ(Tr::Dictionary().count(""), 1u);    // a key cell of white space is the empty key
    EXPECT_EQ(Tr::Dictionary().count("NoCells"), 0u);
}

// Without a language argument Get falls back on the stored one; 5 is Arabic.
TEST_F(Translations, GetUsesTheStoredLanguage) {
    engine::PlayerPrefs::SetInt("Language", 5);
    EXPECT_EQ(Tr::Get("Level"), "LevelAR");
}

// A span that is never closed runs to the end of the key or to the next opening mark, and the
// parse must still finish. "_tA_tB" therefore yields the two parts A and B. Text behind an
// unclosed "_s" loses its literal status and is looked up: 12 is no key, so the whole of "Level
// _s12" comes back, while Start is found.
TEST_F(Translations, UnclosedSpansAreLoggedAndEnd) {
    struct Case {
        std::string key, expected, message;
    } cases[] = {
        {"_tLevel", "Level", "can not find t_"},
        {"Level _tStart", "Level Start", "can not find t_"},
        {"_tA_tB", "a b", "can not find t_"},
        {"Level _s12", "Level _s12", "can not find s_"},
        {"Level _s_sStart", "Level Start", "can not find s_"},
    };
    for (const auto& c : cases) {
        // The cases expect the same few messages, so without clearing, an entry from an earlier
        // case would satisfy a later one.
        debugLog.Clear();
        EXPECT_EQ(Tr::Get(c.key, LanguageCode::EN), c.expected) << c.key;
        EXPECT_TRUE(debugLog.Has(c.message)) << c.key;
    }
}

// With no table each key is unknown, and a composite key comes back whole with its marks still in
// it.
TEST_F(Translations, MissingTableLogsAndKeysComeBack) {
    RemoveTable();
    EXPECT_EQ(Tr::Get("Level"), "Level");
    EXPECT_EQ(Tr::Get("A _tBt_"), "A _tBt_");
    EXPECT_TRUE(debugLog.Has("language asset not found"));
    EXPECT_TRUE(Tr::Dictionary().empty());
}

// Translate works backwards: it finds the row that holds the text in one of its cells, the raw key
// cell included, and returns that row's text in the current language. A text found in no row is
// returned as it came.
TEST_F(Translations, TranslateFindsTextsOfEveryColumn) {
    Tr::SetCurrentLanguage(LanguageCode::EN);
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"Only English", "Only English"},   // English-only row
        {"Nivel", "Level"},                 // Spanish text
        {"LevelAR", "Level"},
        {"StartAR", "Start"},
        {"\n  Padded  ", "Padded text"},    // the raw key cell, line break and all
        {"second", "second"},               // the skipped duplicate maps nothing
        {"unknown text", "unknown text"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tr::Translate(c.text), c.expected) << c.text;
    // Spanish is now current, so the Arabic text leads to "Nivel" even though English is passed as
    // the second argument.
    Tr::SetCurrentLanguage(LanguageCode::ES);
    EXPECT_EQ(Tr::Translate("LevelAR", LanguageCode::EN), "Nivel");   // the code plays no part
}

// A stored number without an enumerator is kept as it is and not replaced by English. It has no
// column, so a known key gives an empty string, and the number itself serves as readable name and
// picture folder.
TEST_F(Translations, StoredLanguageOutsideTheEnumeration) {
    engine::PlayerPrefs::SetInt("Language", 999);
    EXPECT_EQ(static_cast<int>(Tr::CurrentLanguage()), 999);
    EXPECT_EQ(Tr::GetReadableName(Tr::CurrentLanguage()), "999");
    EXPECT_EQ(Tr::Get("Level"), "");
    EXPECT_EQ(UITextureDynamic::PicturePath("x", true), "theme1/HD/999/x");
}

TEST_F(Translations, CodesAndReadableNames) {
    EXPECT_EQ(LanguageName(LanguageCode::N), "N");
    EXPECT_EQ(LanguageName(static_cast<LanguageCode>(204)), "ZU");
    int readable = 0;
    for (int v = 0; v < kLanguageCodeCount; ++v) {
        auto code = static_cast<LanguageCode>(v);
        EXPECT_FALSE(LanguageName(code).empty());
        // Dereferencing looks at the first character only, so an empty string counts as having no
        // readable name.
        if (*LanguageReadableName(code)) ++readable;
    }
    EXPECT_EQ(readable, 151);
    struct Case {
        LanguageCode code;
        int value;
        const char* name;
        const char* readableName;
    } cases[] = {
        {LanguageCode::N, 0, "N", "null"},          {LanguageCode::AR, 5, "AR", "Arabic"},
        {LanguageCode::DA, 36, "DA", "Danish"},     {LanguageCode::EN, 44, "EN", "English"},
        {LanguageCode::EN_US, 45, "EN_US", "EN_US"}, {LanguageCode::ES, 57, "ES", "Spanish"},
        {LanguageCode::FR, 82, "FR", "French"},     {LanguageCode::HI, 94, "HI", "Hindi"},
        {LanguageCode::IT_CH, 106, "IT_CH", "IT_CH"}, {LanguageCode::KO, 117, "KO", "Korean"},
        {LanguageCode::PT_BR, 148, "PT_BR", "PT_BR"}, {LanguageCode::RU, 154, "RU", "Russian"},
        {LanguageCode::CY, 35, "CY", "Welch"},      {LanguageCode::ZH_TW, 200, "ZH_TW", "Chinese Traditional / Chinese (Taiwan)"},
        {LanguageCode::ZU, 204, "ZU", "Zulu"},
    };
    for (const auto& c : cases) {
        // The numeric value is what goes into the preferences, so renumbering the enumeration
        // would turn a player's saved language into another one.
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
        EXPECT_EQ(LanguageName(c.code), c.name);
        EXPECT_EQ(Tr::GetReadableName(c.code), c.readableName);
    }
    EXPECT_EQ(Tr::Languages().size(), 3u);
}

TEST_F(Translations, SwitchStoresFirstThenTellsActiveContainersThenPictures) {
    AddPicture("theme1/HD/EN/flag", 2, 2, engine::Color::blue());
    auto arFlag = AddPicture("theme1/HD/AR/flag", 2, 2, engine::Color::green());
    // Builds the object inactive so that the label text and both containers are in place before
    // activation applies the language. An object left inactive keeps "orig".
    auto make = [](const std::string& name, bool active) {
        auto* go = Inactive(name);
        go->AddComponent<engine::UILabel>()->SetText("orig");
        auto* c = go->AddComponent<LocalizeContainer>();
        LabelContainer en;
        en.languageCode = LanguageCode::EN;
        en.labelInfo.text = "english";
        LabelContainer ar = en;
        ar.languageCode = LanguageCode::AR;
        ar.labelInfo.text = "arabic";
        c->containers = {en, ar};
        if (active) go->SetActive(true);
        return c;
    };
    LocalizeContainer* active = make("Active", true);
    LocalizeContainer* sleeping = make("Sleeping", false);
    // This container has no Arabic entry. Its "Not found" message marks the moment when the label
    // containers were told.
    auto* englishOnly = Inactive("EnglishOnly");
    englishOnly->AddComponent<engine::UILabel>();
    auto* eo = englishOnly->AddComponent<LocalizeContainer>();
    LabelContainer en;
    en.languageCode = LanguageCode::EN;
    en.labelInfo.text = "only";
    eo->containers = {en};
    englishOnly->SetActive(true);

    auto* picGo = Inactive("Picture");
    auto* pic = picGo->AddComponent<UITextureDynamic>();
    pic->file = "flag";
    pic->localize = true;
    // The picture's container also lacks Arabic, which gives the second marker. The picture itself
    // still changes, because localize is set and "flag" is then taken from the folder of the
    // current language.
    auto* tlc = picGo->AddComponent<TextureLocalizeContainer>();
    TextureContainer ten;
    ten.languageCode = LanguageCode::EN;
    ten.file = "flag";
    tlc->containers = {ten};
    picGo->SetActive(true);
    EXPECT_EQ(active->GetComponent<engine::UILabel>()->text(), "english");

    // Drops what was logged while the objects were set up in English, so the order checked below
    // belongs to the switch alone.
    debugLog.Clear();
    Tr::SwitchLanguageTo(LanguageCode::AR);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 5);
    EXPECT_EQ(active->GetComponent<engine::UILabel>()->text(), "arabic");   // read the new language
    EXPECT_EQ(sleeping->GetComponent<engine::UILabel>()->text(), "orig");
    EXPECT_EQ(pic->Texture()->mainTexture(), arFlag);
    // Label containers first, then picture containers.
    std::vector<std::string> order;
    for (const auto& e : debugLog.Entries())
        if (e.message.find(" Not found on ") == 0) order.push_back(e.message);
    EXPECT_EQ(order, (std::vector<std::string>{" Not found on EnglishOnly", " Not found on Picture"}));

    // The switch passed this object by, so waking it must make it read the language that is
    // current now.
    sleeping->gameObject()->SetActive(true);
    EXPECT_EQ(sleeping->GetComponent<engine::UILabel>()->text(), "arabic");
}

TEST_F(Translations, ShippedTableReads) {
    // Takes away the fixture's small table before the resource folder is pointed at the real
    // content.
    RemoveTable();
    engine::Resources::SetFolder(SourceDir() + "/content/resources");
    EXPECT_EQ(Tr::Get("Play", LanguageCode::ES), "Jugar");
    EXPECT_EQ(Tr::Get("Settings", LanguageCode::EN), "Settings");
    // An unknown key would come back with a real line break, so keeping the backslash and the n
    // shows that the row was found and that cell text is returned unconverted.
    EXPECT_EQ(Tr::Get("Welcome\\nDriver", LanguageCode::EN), "Welcome\\nDriver");
    EXPECT_FALSE(debugLog.Contains("already exists"));
    EXPECT_FALSE(debugLog.Contains("language asset not found"));
    for (const auto& [key, row] : Tr::Dictionary()) {
        // A stray line of white space in the table would show up here as an empty key, and a
        // missing cell would make Get return an empty string for that language.
        EXPECT_FALSE(key.empty());
        for (const auto& cell : row.translations) EXPECT_TRUE(cell.has_value()) << key;
    }
}

} // namespace localize_tests
