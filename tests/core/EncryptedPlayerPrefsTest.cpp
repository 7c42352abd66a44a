/*
 * Checks a preference store that keeps a value in plain form and, beside it, a salted MD5 check
 * and the index of the key used for it. When the check no longer fits the value, a read gives the
 * caller's default. The tests write through Prefs and then inspect or alter the raw entries
 * through engine::PlayerPrefs, which holds the same data. The fixture fixes the keys and the
 * random source, so the chosen key is known in advance. The last two tests drop those keys again
 * to exercise the loading of the key settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "support/TempDir.h"

using Prefs = EncryptedPlayerPrefs;

namespace {

// The entry at index i reads "ki", so a check text shows directly which index was picked.
const std::array<std::string, 6> kTestKeys = {"k0", "k1", "k2", "k3", "k4", "k5"};

class EncryptedPlayerPrefsTest : public ::testing::Test {
protected:
    // The reset drops the current keys, so SetKeys has to come after it. The random source reads u
    // at the moment of the call, so a test can change u midway and steer the next choice of key.
    void SetUp() override {
        Prefs::ResetForTests();
        Prefs::SetKeys("secret", kTestKeys);
        Prefs::SetRandomSource([this] { return u; });
    }
    void TearDown() override { Prefs::ResetForTests(); }

    TempDir dir;
    float u = 0.5f;
};

} // namespace

TEST_F(EncryptedPlayerPrefsTest, SetIntStoresValueCheckAndIndex) {
    Prefs::SetInt("k", 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("k_used_key", -1), 2);
    // With u at 0.5 the index is 2, so the hashed text joins the type word, the secret, key "k2"
    // and the value 5.
    EXPECT_EQ(engine::PlayerPrefs::GetString("k_encryption_check"), Prefs::Md5("int_secret_k2_5"));
    EXPECT_EQ(Prefs::GetInt("k", 7), 5);

    engine::PlayerPrefs::SetInt("k", 6);   // written around the check
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    engine::PlayerPrefs::SetInt("k", 5);   // an equal value still passes
    EXPECT_EQ(Prefs::GetInt("k", 7), 5);
    EXPECT_EQ(Prefs::GetString("k", "x"), "x");   // the type word is part of the check
    // Six keys make 0 to 5 the valid indexes, so 6 is one past the end and must lead to the
    // default, not to a read beyond the array.
    engine::PlayerPrefs::SetInt("k_used_key", 6);   // index outside the table
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
}

TEST_F(EncryptedPlayerPrefsTest, FloatsShareTheirThousandth) {
    Prefs::SetFloat("f", 2);
    EXPECT_EQ(Prefs::GetFloat("f", 7), 2.0f);
    // The check covers floor(value * 1000): 2.0004 gives 2000, the same as 2, so it passes and the
    // raw 2.0004 comes back. 2.25 gives 2250 and fails.
    engine::PlayerPrefs::SetFloat("f", 2.0004f);
    EXPECT_EQ(Prefs::GetFloat("f", 7), 2.0004f);
    engine::PlayerPrefs::SetFloat("f", 2.25f);
    EXPECT_EQ(Prefs::GetFloat("f", 7), 7.0f);
    Prefs::SetString("s", "hello");
    EXPECT_EQ(Prefs::GetString("s"), "hello");
    engine::PlayerPrefs::SetString("s", "hellO");
    EXPECT_EQ(Prefs::GetString("s", "d"), "d");
}

TEST_F(EncryptedPlayerPrefsTest, FloatCheckTextIsTheFloorOfThousandths) {
    // Floor goes towards minus infinity, so -0.0004 becomes -0.4 and then -1. From 10000 on, the
    // thousandths need eight digits, more than the seven the text format keeps, so 12345.678 turns
    // into 1.234568E+07.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.5f, "1500"}, {-0.0004f, "-1"}, {2.0004f, "2000"}, {0, "0"}, {9999.999f, "9999999"},
        {10000, "1E+07"}, {12345.678f, "1.234568E+07"}, {-20000, "-2E+07"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Prefs::FloatCheckText(value), text) << value;
}

TEST_F(EncryptedPlayerPrefsTest, KeyIndexReachesFiveOnlyAtOne) {
    // The expected indexes equal floor(value * 5): 0.79 gives 3.95 and so 3, 0.9999 gives 4.9995
    // and so 4. A source that can return exactly 1 reaches the sixth key.
    const std::vector<std::pair<float, int>> cases = {{0, 0}, {0.2f, 1}, {0.5f, 2}, {0.79f, 3}, {0.9999f, 4}, {1, 5}};
    for (const auto& [value, index] : cases) {
        EXPECT_EQ(Prefs::KeyIndex(value), index) << value;
        u = value;
        Prefs::SetInt("i", 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("i_used_key", -1), index);
        EXPECT_EQ(Prefs::GetInt("i"), 1);
    }
}

TEST_F(EncryptedPlayerPrefsTest, AbsentAndDeletedKeysReadAsDefaults) {
    EXPECT_EQ(Prefs::GetInt("never", 3), 3);
    EXPECT_EQ(Prefs::GetString("never", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("never"));
    Prefs::SetInt("k", 5);
    Prefs::DeleteKey("k");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("k_encryption_check"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("k_used_key"));
    EXPECT_EQ(Prefs::GetInt("k", 3), 3);
    engine::PlayerPrefs::SetInt("raw", 4);   // no companions
    // HasKey looks at the value entry alone, while GetInt also needs the check and the index, so
    // the same entry exists and still reads as the default.
    EXPECT_TRUE(Prefs::HasKey("raw"));
    EXPECT_EQ(Prefs::GetInt("raw", 9), 9);
    Prefs::SetInt("k", 1);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("raw"));
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(EncryptedPlayerPrefsTest, Md5Digests) {
    EXPECT_EQ(Prefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Prefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Asking for the same text again must give the digest of the first call, whether or not it was
    // cached.
    EXPECT_EQ(Prefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(EncryptedPlayerPrefsTest, DigestCacheStaysBounded) {
    // The loop hashes 100 more distinct texts than the cache holds. The exact count afterwards
    // shows that it stays full, neither growing nor being emptied.
    for (std::size_t i = 0; i < Prefs::kDigestCacheCapacity + 100; ++i) Prefs::Md5("text " + std::to_string(i));
    EXPECT_EQ(Prefs::CachedDigestCount(), Prefs::kDigestCacheCapacity);
}

TEST_F(EncryptedPlayerPrefsTest, MissingSettingIsLoggedOnceAndValuesReadAsDefaults) {
    TempDir content;
    engine::Application::SetDataPath(content.path());
    // Dropping the fixture's keys forces the next use to load the settings, and the data path now
    // points to a fresh folder without them.
    Prefs::ResetForTests();
    DebugLogCapture log;
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);
    EXPECT_EQ(Prefs::GetString("s", "d"), "d");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 5);   // the value itself is stored
    std::size_t errors = 0;
    // The comparison adds 0 or 1 per entry. Three calls needed the keys, yet the error may appear
    // once.
    for (const auto& e : log.Entries()) errors += e.message.find("key settings missing") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    // The data path outlives this test, so it must not keep pointing at a temporary folder.
    engine::Application::SetDataPath("");
}

TEST_F(EncryptedPlayerPrefsTest, ShippedSettingLoads) {
    // No SetKeys follows this reset, so the keys have to come from the settings on the data path.
    Prefs::ResetForTests();
    DebugLogCapture log;
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k", 9), 5);
    EXPECT_TRUE(log.Entries().empty());
}
