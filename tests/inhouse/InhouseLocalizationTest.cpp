#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "inhouse/Localization.h"
#include "inhouse/StringVault.h"
#include "InhouseCoreFixture.h"

using namespace QVStandardExt::Localize;

namespace {

const char* kTable = R"({"languages":["EN","AR","UR","HI","FIL"],"DefaultLanguage":"EN","Items":[
  {"Key":"Start","Strings":["Start","\u0627\u0628\u062f\u0623","Shuru","Aarambh","Simula"],"Description":"/Menu"},
  {"Key":"Short","Strings":["Short","\u0642\u0635\u064a\u0631"]}]})";

class LocalizationTest : public InhouseCoreFixture {
protected:
    void SetUp() override {
        InhouseCoreFixture::SetUp();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    }
    Localization& Table(const std::string& json = kTable) {
        Register("Localization", json);
        return *Localization::Instance();
    }
};

TEST(InhouseLanguageCode, NamesRoundTripAndDirection) {
    EXPECT_EQ(static_cast<int>(LanguageCode::FIL), 80);
    EXPECT_EQ(static_cast<int>(LanguageCode::ZU), 205);
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        LanguageCode code{};
        ASSERT_TRUE(TryParseLanguage(LanguageName(static_cast<LanguageCode>(i)), code));
        EXPECT_EQ(static_cast<int>(code), i);
    }
    LanguageCode code{};
    EXPECT_FALSE(TryParseLanguage("en", code));
    for (auto rtl : {LanguageCode::AR, LanguageCode::AR_QA, LanguageCode::UR})
        EXPECT_EQ(GetLangDir(rtl), LanguageDir::RightToLeft);
    for (auto ltr : {LanguageCode::AS, LanguageCode::HE, LanguageCode::FA, LanguageCode::PS, LanguageCode::YI})
        EXPECT_EQ(GetLangDir(ltr), LanguageDir::LeftToRight);
}

TEST_F(LocalizationTest, ResolutionTable) {
    struct Case {
        engine::SystemLanguage device;
        const char* languages;
        int stored;   // -1: nothing stored
        LanguageCode expected;
    } cases[] = {
        {engine::SystemLanguage::Arabic, R"(["EN","AR"])", -1, LanguageCode::AR},
        {engine::SystemLanguage::French, R"(["EN","AR"])", -1, LanguageCode::EN},
        {engine::SystemLanguage::Arabic, R"(["EN","HI"])", -1, LanguageCode::HI},   // default HI
        {engine::SystemLanguage::English, R"(["EN","AR"])", static_cast<int>(LanguageCode::DE), LanguageCode::HI},
        {engine::SystemLanguage::English, R"(["EN","AR"])", static_cast<int>(LanguageCode::AR), LanguageCode::AR},
    };
    for (const Case& c : cases) {
        Localization::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        if (c.stored >= 0) engine::PlayerPrefs::SetInt("CurrentLanguage", c.stored);
        engine::Application::SetSystemLanguage(c.device);
        Localization& table = Table(std::string(R"({"DefaultLanguage":"HI","languages":)") + c.languages + "}");
        EXPECT_EQ(table.CurrentLanguage(), c.expected) << c.languages << " " << c.stored;
        EXPECT_TRUE(table.LngInited);
    }
}

TEST_F(LocalizationTest, UnknownLanguageNamesAreDropped) {
    Localization& table = Table(R"({"languages":["EN","XX",3,"AR"],"DefaultLanguage":"QQ"})");
    EXPECT_EQ(table.languages, (std::vector<LanguageCode>{LanguageCode::EN, LanguageCode::AR}));
    EXPECT_EQ(table.DefaultLanguage, LanguageCode::EN);
    EXPECT_EQ(log.CountContaining("unknown language"), 3);
}

TEST_F(LocalizationTest, MissingAssetIsANewTableLoggedOnce) {
    Register("Localization", "");
    EXPECT_EQ(Localization::Languages(), Localization::DefaultLanguages);
    EXPECT_EQ(Localization::LANGUAGE_COUNT(), 5);
    EXPECT_TRUE(Localization::Instance()->Items.empty());
    EXPECT_EQ(log.CountContaining("no asset \"Localization\""), 1);
}

TEST_F(LocalizationTest, ChangeSequenceAndSameWrite) {
    Localization& table = Table();
    std::vector<std::string> seen;
    auto pre = table.OnPreLanguageChanged.Subscribe([&](LanguageCode code) {
        seen.push_back(std::string("pre ") + LanguageName(code) + " now " + LanguageName(table.CurrentLanguage()) +
                       " pref " + std::to_string(engine::PlayerPrefs::GetInt("CurrentLanguage", -1)));
    });
    auto post = table.OnLanguageChanged.Subscribe([&] { seen.push_back(std::string("post ") + LanguageName(table.CurrentLanguage())); });
    table.SetCurrentLanguage(LanguageCode::EN);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CurrentLanguage"));
    table.SetCurrentLanguage(LanguageCode::UR);
    EXPECT_EQ(seen, (std::vector<std::string>{"pre UR now EN pref 191", "post UR"}));
    seen.clear();
    table.SetCurrentLanguageIndex(-1);
    table.SetCurrentLanguageIndex(5);
    EXPECT_TRUE(seen.empty());
    table.SetCurrentLanguageIndex(1);
    EXPECT_EQ(table.CurrentLanguage(), LanguageCode::AR);
    EXPECT_EQ(table.CurrentLanguageIndex(), 1);
}

TEST_F(LocalizationTest, WriteResolvesTheStoredLanguageFirst) {
    engine::PlayerPrefs::SetInt("CurrentLanguage", static_cast<int>(LanguageCode::AR));
    Localization& table = Table();
    int changes = 0;
    auto token = table.OnLanguageChanged.Subscribe([&] { ++changes; });
    table.SetCurrentLanguage(LanguageCode::EN);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table.CurrentLanguage(), LanguageCode::EN);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLanguage", -1), static_cast<int>(LanguageCode::EN));
}

TEST_F(LocalizationTest, GetStringImpTable) {
    Localization& table = Table();
    struct Case {
        const char* key;
        LanguageCode language;
        bool add;
        const char* expected;
        const char* logged;      // nullptr: nothing logged
        bool remembered;         // kept among the keys not worth storing
    } cases[] = {
        {"  ", LanguageCode::EN, true, "", "key is empty", false},
        {"...", LanguageCode::EN, true, "", "... : key have no context", false},
        {"Start", LanguageCode::FR, true, "", nullptr, false},
        {"Start", LanguageCode::UR, true, "Shuru", nullptr, false},
        {"Start", LanguageCode::UR, true, "Shuru", nullptr, false},   // cached
        {"Gone", LanguageCode::EN, false, "Gone - localization item is missing.", nullptr, false},
        {"OK", LanguageCode::EN, true, "OK", nullptr, true},
        {"12 KM", LanguageCode::EN, true, "12 KM", nullptr, true},
        {"3:45 PM", LanguageCode::EN, true, "3:45 PM", nullptr, true},
        {"10/12", LanguageCode::EN, true, "10/12", nullptr, true},
        {"ABc", LanguageCode::EN, true, "ABc", nullptr, true},
    };
    for (const Case& c : cases) {
        log.Clear();
        const std::size_t items = table.Items.size();
        EXPECT_EQ(table.GetStringImp(c.key, "d", c.language, c.add), c.expected) << c.key;
        EXPECT_EQ(table.Items.size(), items) << c.key;
        if (c.logged) EXPECT_TRUE(log.Has(c.logged)) << c.key;
        else EXPECT_EQ(log.Total(), 0) << c.key;
        const auto& skipped = table.NotLocalizableKeys();
        EXPECT_EQ(std::find(skipped.begin(), skipped.end(), c.key) != skipped.end(), c.remembered) << c.key;
    }
    EXPECT_EQ(table.GetStringImp("Abc", "/Menu/Abc", LanguageCode::EN, true), "Abc");
    EXPECT_EQ(table.GetStringImp("Play now", "/Menu/Play", LanguageCode::AR, true), "Play now");
    ASSERT_EQ(table.Items.size(), 4u);
    EXPECT_EQ(table.Items[3].Key, "Play now");
    EXPECT_EQ(table.Items[3].Description, "/Menu/Play");
    EXPECT_EQ(table.Items[3].Strings, std::vector<std::string>(5, "Play now"));
    EXPECT_EQ(table.GetStringImp("Play now", "", LanguageCode::HI, true), "Play now");
    EXPECT_EQ(table.Items.size(), 4u);
    EXPECT_EQ(table.CachedCount(), 2u);
}

TEST_F(LocalizationTest, ShortItemsAnswerWithTheKeyWarnedOnce) {
    Localization& table = Table();
    EXPECT_EQ(table.GetStringImp("Short", "", LanguageCode::AR, true), "\u0642\u0635\u064a\u0631");
    EXPECT_EQ(table.GetStringImp("Short", "", LanguageCode::HI, true), "Short");
    EXPECT_EQ(table.GetStringImp("Short", "", LanguageCode::FIL, true), "Short");
    EXPECT_EQ(log.CountContaining("Short : no text for HI"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    ASSERT_TRUE(Localization::PutString("Made", {"Made", "Arabic"}, ""));
    EXPECT_EQ(table.GetStringImp("Made", "", LanguageCode::UR, true), "Made");
}

TEST_F(LocalizationTest, PutStringCases) {
    Localization& table = Table();
    const std::string zwnj = "\u0627\u0628\u200c\u062f\u0623";   // the Arabic text with a zero-width non-joiner
    struct Case {
        const char* key;
        std::vector<std::string> values;
        bool changed;
        int warnings;
    } cases[] = {
        {"Start", {"Start", "\u0627\u0628\u062f\u0623"}, false, 0},
        {"Start", {"Begin"}, true, 1},
        {"Start", {"Begin", zwnj}, true, 1},
        {"Start", {}, false, 0},
        {"New", {"New", "Jadid"}, true, 0},
        {"Short", {"Short", "x", "u", "h"}, true, 3},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(Localization::PutString(c.key, c.values, "put"), c.changed) << c.key;
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings) << c.key;
    }
    EXPECT_EQ(table.Items[0].Strings[1], zwnj);
    EXPECT_TRUE(log.Has("Short - old: new:h"));
    EXPECT_EQ(table.Items[1].Strings, (std::vector<std::string>{"Short", "x", "u", "h"}));
    EXPECT_EQ(table.Items.back().Key, "New");
    EXPECT_TRUE(log.Has("Short - old:\u0642\u0635\u064a\u0631 new:x"));
}

TEST_F(LocalizationTest, KeyFromArabic) {
    Localization& table = Table();
    EXPECT_EQ(table.GetKeyFromArabic("\u0627\u0628\u062f\u0623"), std::optional<std::string>("Start"));
    EXPECT_EQ(table.GetKeyFromArabic("none"), std::nullopt);
    Localization::ResetForTests();
    Localization& english = Table(R"({"languages":["EN"],"Items":[{"Key":"A","Strings":["A"]}]})");
    EXPECT_EQ(english.GetKeyFromArabic("A"), std::nullopt);
}

// A number is a sign, digits with group separators and a decimal point, and an exponent:
// the locale's words for not-a-number and infinity are words, kept in both tables.
TEST_F(LocalizationTest, NumberWordsAreNotNumbers) {
    Localization& table = Table();
    Register("StringVault", R"({"Items":[]})");
    auto& vault = *QVStandardExt::Vault::StringVault::Instance();
    struct Case {
        const char* key;
        bool number;
    } cases[] = {
        {"Infinity", false}, {"Nan", false},   {"nan km", false}, {"infinity km", false}, {"-Infinity", false},
        {"1,234.5", true},   {"-3e4", true},   {"12 km", true},   {"+7.25E-3 m", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QVStandardExt::TextClassifiers::StrIsNumOrTimeOrDistance(c.key), c.number);
        const std::size_t items = table.Items.size(), vaultItems = vault.Items.size();
        EXPECT_EQ(Localization::GetString(c.key, ""), c.key);
        EXPECT_EQ(QVStandardExt::Vault::StringVault::GetString(c.key, ""), c.key);
        EXPECT_EQ(table.Items.size(), items + (c.number ? 0 : 1));
        EXPECT_EQ(vault.Items.size(), vaultItems + (c.number ? 0 : 1));
    }
}

TEST(InhouseTextClassifiers, Cases) {
    using QVStandardExt::TextClassifiers::StrIsCapsName;
    using QVStandardExt::TextClassifiers::StrIsNumOrTimeOrDistance;
    EXPECT_TRUE(StrIsNumOrTimeOrDistance("1,234.5 meters"));
    EXPECT_FALSE(StrIsNumOrTimeOrDistance("KM"));
    EXPECT_FALSE(StrIsNumOrTimeOrDistance("Play"));
    EXPECT_TRUE(StrIsCapsName("\u0627\u0628"));   // no letter with case
    EXPECT_FALSE(StrIsCapsName("\u00e9t"));
    EXPECT_TRUE(StrIsCapsName("\u00e9T"));       // not all capitals, but U >= 2L
    EXPECT_FALSE(StrIsCapsName("Abc"));
    EXPECT_TRUE(StrIsCapsName("ABc"));
    EXPECT_TRUE(LocalizationItem("\u0627\u0628", "").NeedCleanup());
    EXPECT_FALSE(LocalizationItem("<b>x", "").NeedCleanup());
}

} // namespace
