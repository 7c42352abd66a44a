/*
 * Checks a vault of texts, read from a JSON asset, that gives the text for a key and a vault index
 * and adds items for new keys. The asset is registered before the first lookup because the vault
 * is one shared instance. Lookups can change that instance, so later results in a test depend on
 * earlier calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inhouse/StringVault.h"
#include "InhouseCoreFixture.h"

using QVStandardExt::Vault::StringVault;

namespace {

class StringVaultTest : public InhouseCoreFixture {
protected:
    StringVault& Vault(const std::string& json) {
        Register("StringVault", json);
        return *StringVault::Instance();
    }
};

TEST_F(StringVaultTest, NewKeyGetsTwoTextsAndMissingSuffix) {
    StringVault& vault = Vault(R"({"Items":[{"Key":"Hello","Strings":["Hello","Hi"]}]})");
    EXPECT_EQ(StringVault::GetString("Hello", "", 1), "Hi");
    // An unknown key is added with itself as both texts, so index 1 gives the same words
    // afterwards.
    EXPECT_EQ(StringVault::GetString("Fresh words", "/Panel"), "Fresh words");
    ASSERT_EQ(vault.Items.size(), 2u);
    EXPECT_EQ(vault.Items[1].Strings, (std::vector<std::string>{"Fresh words", "Fresh words"}));
    EXPECT_EQ(StringVault::GetString("Fresh words", "", 1), "Fresh words");
    // With the last argument false the key is not added; the item count is still 2 at the end.
    EXPECT_EQ(StringVault::GetString("Absent", "", 0, false), "Absent - string vault item is missing.");
    EXPECT_EQ(StringVault::GetString("--", ""), "");
    EXPECT_TRUE(log.Has("-- : key have no context"));
    EXPECT_EQ(StringVault::GetString("99 KM", ""), "99 KM");
    EXPECT_EQ(vault.Items.size(), 2u);
}

TEST_F(StringVaultTest, VaultOutsideTheTextsGivesTheKey) {
    // Index -1, index 5 of two texts, a current index of 3, and vault counts of -1 and 0 must all
    // give back the key.
    struct Case {
        const char* json;
        const char* key;
        int vault;   // -9: the asset's CurrentVaultIndex
    } cases[] = {
        {R"({"Items":[{"Key":"Hello","Strings":["Hello","Hi"]}]})", "Hello", -1},
        {R"({"Items":[{"Key":"Hello","Strings":["Hello","Hi"]}]})", "Hello", 5},
        {R"({"CurrentVaultIndex":3,"Items":[{"Key":"Hello","Strings":["Hello","Hi"]}]})", "Hello", -9},
        {R"({"MaxVaultCount":-1})", "Some words", 0},
        {R"({"MaxVaultCount":0})", "Some words", 0},
    };
    for (const Case& c : cases) {
        // The shared instance would otherwise carry over from the previous case, and so would its
        // warnings in the log.
        StringVault::ResetForTests();
        log.Clear();
        Vault(c.json);
        for (int twice = 0; twice < 2; ++twice) {
            const std::string text = c.vault == -9 ? StringVault::GetString(c.key, "") : StringVault::GetString(c.key, "", c.vault);
            EXPECT_EQ(text, c.key) << c.json;
        }
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << c.json;   // one per key
    }
}

TEST_F(StringVaultTest, MissingAssetIsAnEmptyVaultLoggedOnce) {
    Register("StringVault", "");
    EXPECT_EQ(StringVault::GetString("Greeting text", ""), "Greeting text");
    EXPECT_EQ(StringVault::GetString("Greeting text", "", 1), "Greeting text");
    EXPECT_EQ(log.CountContaining("no asset \"StringVault\""), 1);
    // PutString works without an asset and replaces what the key gave before: index 1 changes from
    // the key itself to Salut.
    EXPECT_TRUE(StringVault::PutString("Greeting text", {"Greeting text", "Salut"}, ""));
    EXPECT_EQ(StringVault::GetString("Greeting text", "", 1), "Salut");
}

} // namespace
