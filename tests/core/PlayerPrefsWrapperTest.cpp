/*
 * Tests a preference store that keeps values per profile, together with an index of keys and their
 * types. From the index a profile can be dumped as text, and Validate, Set and Merge read such
 * text back. A pair reads key.type.N=value=V and pairs are joined by -key-, so much of the testing
 * concerns text that breaks this form. The wrapper, the encryption keys and the current profile
 * are shared state, which is why the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "core/DataChunk.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/render/Texture2D.h"
#include "engine/PlayerPrefs.h"
#include "support/TempDir.h"

using W = PlayerPrefsWrapper;

namespace {

class PlayerPrefsWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        W::ResetForTests();
    }
    void TearDown() override {
        W::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
    }
    static std::string StoredIconText(const std::string& profile, const std::string& key) {
        return W::GetStringFromProfile(profile, key);
    }
    static std::string StoredIndex(const std::string& profile) {
        return EncryptedPlayerPrefs::GetString(profile + "_AllKeys", "<none>");
    }

    TempDir dir;
    DebugLogCapture log;
};

} // namespace

TEST_F(PlayerPrefsWrapperTest, FreshInstall) {
    EXPECT_EQ(W::GetCurrentProfile(), "Profile1");
    EXPECT_EQ(W::Dump("Profile1"), "");
    EXPECT_TRUE(log.Has("profile Profile1is fresh : no data saved yet"));
    EXPECT_EQ(W::GetCurrentProfileIndex(), 0);
}

TEST_F(PlayerPrefsWrapperTest, IndexAndDump) {
    W::SetInt("Coins", 5);
    // Save comes before the stored index is read. Dump does not need it: the second dump below
    // already shows a and f without another Save.
    W::Save();
    EXPECT_EQ(StoredIndex("Profile1"), "Coins.type.2");
    // The storage key is the profile name joined directly to the key, and an int stays readable
    // through plain PlayerPrefs.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Profile1Coins"), 5);
    EXPECT_EQ(W::Dump("Profile1"), "Coins.type.2=value=5");

    W::SetInt("a", 1);
    W::SetString("a", "text");   // the index keeps the first type
    W::SetFloat("f", 2.5f);
    // Since a is still indexed as type 2, the dump reads its text as an int and gives 0. The
    // number 0 selects Profile1 by its index.
    EXPECT_EQ(W::Dump(0), "Coins.type.2=value=5-key-a.type.2=value=0-key-f.type.3=value=2.5");
}

TEST_F(PlayerPrefsWrapperTest, KeysThatAreNotIndexed) {
    // A key that contains one of the dump's separators could not be split out of the dump again,
    // so such keys are stored and logged but kept out of the index. The empty key is treated the
    // same way.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a-key-b", "key a-key-b is invalid it contains -key-"},
        {"a.type.b", "key a.type.b is invalid it contains .type."},
        {"a=value=b", "key a=value=b is invalid it contains =value="},
        {"", "you trying to add empty key"},
    };
    for (const auto& [key, message] : cases) {
        W::SetString(key, "v");
        EXPECT_EQ(W::GetString(key), "v") << key;   // stored all the same
        EXPECT_TRUE(log.Has(message)) << key;
    }
    W::SetStringToProfile("player42", "name", "x");   // a player id before SelectProfile
    EXPECT_TRUE(log.Has("profile player42 not selected"));
    EXPECT_EQ(W::GetStringFromProfile("player42", "name"), "x");
    W::SetStringToProfile("", "device", "y");   // device-wide: never indexed
    EXPECT_EQ(W::GetStringFromProfile("", "device"), "y");
    W::Save();
    EXPECT_EQ(StoredIndex("Profile1"), "<none>");   // nothing was ever indexed
    // Writing to an unselected player id creates no index for it. Once the id is selected, the
    // next write of the same key is indexed.
    EXPECT_EQ(W::Index("player42"), nullptr);
    W::SelectProfile("player42");
    W::SetString("name", "z");
    W::Save();
    EXPECT_EQ(StoredIndex("player42"), "name.type.1");
}

TEST_F(PlayerPrefsWrapperTest, ValidateCases) {
    struct Case { std::string data; bool ok; std::string error; };
    // Validate judges the form alone. "x.type.1=value=1-key-y" splits into a good pair and "y",
    // which has no =value= and is refused; the error also quotes the following piece if there is
    // one. A trailing -key- leaves an empty last piece, which is refused too. Within a pair the
    // first =value= separates, so the value itself may contain another.
    const std::vector<Case> cases = {
        {"x.type.1=value=1-key-y", false, "pair key is not correct key is y"},
        {"x.type.1=value=1-key-y-key-z.type.1=value=2", false, "pair key is not correct key is y next key is z.type.1=value=2"},
        {"x=value=1", false, "incorrect typed key x"},
        {"", false, "data is empty"},
        {"a.type.1=value=q-key-", false, "pair key is not correct key is "},
        {"a.type.x=value=q", false, "incorrect key type a.type.x"},
        {"a.type.2=value=5-key-b.type.1=value=x=value=y", true, ""},
        {"a.type.2=value=notanumber", true, ""},   // values are never parsed here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(W::Validate("Profile1", c.data), c.ok) << c.data;
        // A successful call has to leave the error empty, even right after a failed one.
        EXPECT_EQ(W::LastError(), c.error) << c.data;
    }
}

TEST_F(PlayerPrefsWrapperTest, SetAndMergeCases) {
    struct Case {
        const char* what;
        std::string data;
        bool merge;
        std::string dumpAfter;   // of Profile2, which holds old=1 before
    };
    // Set replaces the profile and Merge adds to it, but both apply a dump whole or not at all.
    // Merge accepts the trailing -key- that Set refuses. Both also check numbers, which Validate
    // does not: "x" as type 2 or "1.5.5" as type 3 rejects the whole text. A numeric but unknown
    // type such as 7 is no failure: z enters the index, dumps with an empty value, and a after it
    // is still written.
    const std::vector<Case> cases = {
        {"set replaces", "a.type.1=value=q-key-n.type.2=value=-4", false, "a.type.1=value=q-key-n.type.2=value=-4"},
        {"merge keeps others", "a.type.1=value=q-key-", true, "old.type.2=value=1-key-a.type.1=value=q"},
        {"set refuses the chunk form and changes nothing", "a.type.1=value=q-key-", false, "old.type.2=value=1"},
        {"merge of a broken middle piece changes nothing", "a.type.1=value=q-key-junk-key-b.type.1=value=r", true,
         "old.type.2=value=1"},
        {"set of a bad int changes nothing", "a.type.2=value=x-key-b.type.1=value=r", false, "old.type.2=value=1"},
        {"merge of a bad float changes nothing", "a.type.3=value=1.5.5", true, "old.type.2=value=1"},
        {"bad type number changes nothing", "a.type.1=value=q-key-b.type.one=value=r", true, "old.type.2=value=1"},
        {"a value may hold =value=", "a.type.1=value=x=value=y", false, "a.type.1=value=x=value=y"},
        {"texture text written back as text", "p.type.4=value=2imageW1imageHiVBORw0", false,
         "p.type.4=value=2imageW1imageHiVBORw0"},
        {"an unknown type is skipped, not a stop", "z.type.7=value=1-key-a.type.2=value=3", true,
         "old.type.2=value=1-key-z.type.7=value=-key-a.type.2=value=3"},
    };
    for (const auto& c : cases) {
        W::ResetForTests();
        // The wrapper and the engine's store both start empty for each case, so the dump holds
        // old=1 and what this case wrote, nothing from the case before.
        engine::PlayerPrefs::DeleteAll();
        W::SetIntToProfile("Profile2", "old", 1);
        if (c.merge) W::Merge("Profile2", c.data);
        else W::Set("Profile2", c.data);
        EXPECT_EQ(W::Dump("Profile2"), c.dumpAfter) << c.what;
    }
}

TEST_F(PlayerPrefsWrapperTest, BrokenDumpLeavesTheProfileExactlyAsItWas) {
    W::SetInt("a", 1);
    W::SetString("b", "x");
    W::Save();
    const std::string before = W::Dump("Profile1");
    const std::string indexBefore = StoredIndex("Profile1");
    for (bool merge : {false, true}) {
        // The pieces around "junk" are well formed: the first would turn a into 7 and the last
        // would add c. Neither may show up afterwards, so the whole text has to be checked before
        // the first write.
        const std::string broken = "a.type.2=value=7-key-junk-key-c.type.1=value=z";
        if (merge) W::Merge("Profile1", broken);
        else W::Set("Profile1", broken);
        EXPECT_EQ(W::GetInt("a"), 1);
        EXPECT_EQ(W::GetString("b"), "x");
        EXPECT_FALSE(W::HasKey("c"));
        EXPECT_EQ(StoredIndex("Profile1"), indexBefore);
        EXPECT_EQ(W::Dump("Profile1"), before);
    }
    EXPECT_TRUE(log.Has("pair key is not correct : data is a.type.2=value=7-key-junk-key-c.type.1=value=z"));
}

TEST_F(PlayerPrefsWrapperTest, LockBufferFollowsTheProfileCurrentAtUnlock) {
    W::SetLock(true);
    W::SetInt("n", 3);
    W::SelectProfile("Profile2");
    // While locked, a write goes to its profile at once and is also buffered. Unlocking merges the
    // buffer into the profile that is current at that moment, so n = 3 written under Profile1
    // arrives in Profile2 as well, and the buffer is emptied.
    W::SetLock(false);
    EXPECT_EQ(W::GetIntFromProfile("Profile1", "n"), 3);
    EXPECT_EQ(W::GetIntFromProfile("Profile2", "n"), 3);
    EXPECT_EQ(W::LockBuffer().Count(), 0u);

    log.Clear();
    W::SetLock(false);   // nothing buffered
    EXPECT_TRUE(log.Has("no data to merge "));
}

TEST_F(PlayerPrefsWrapperTest, BadLockBufferIsDroppedWhole) {
    W::SetLock(true);
    W::SetInt("n", 3);
    W::SetFloat("f", 1.5f);
    EXPECT_TRUE(log.Has("you tring to write on locked state ... please do unlock "));
    // In the buffer's dump this value splits into "name.type.1=value=a" and "b", and "b" is no
    // pair. The merge is therefore refused as a whole, which also keeps the valid n out of
    // Profile2. The direct write to Profile1 is unaffected, and the buffer is emptied despite the
    // failure.
    W::SetString("name", "a-key-b");   // cannot be read back from the buffer's dump
    W::SelectProfile("Profile2");
    W::SetLock(false);
    EXPECT_FALSE(W::HasKeyInProfile("Profile2", "n"));
    EXPECT_FALSE(W::HasKeyInProfile("Profile2", "name"));
    EXPECT_EQ(W::GetStringFromProfile("Profile1", "name"), "a-key-b");
    EXPECT_EQ(W::LockBuffer().Count(), 0u);
}

TEST_F(PlayerPrefsWrapperTest, ProfilesAndDeletion) {
    // Built-in profiles have the indexes 0 to 2, so 3 is the first one out of range and yields an
    // empty name.
    EXPECT_EQ(W::GetProfile(3), "");
    EXPECT_TRUE(log.Has("wrong profile index "));
    EXPECT_EQ(W::GetProfile(2), "Profile3");
    EXPECT_EQ(W::GetProfileIndex("Common"), -1);
    EXPECT_TRUE(log.Has("Unknown profile Common"));
    // A name outside the built-in three can still be selected. It has no index, hence -1, and the
    // choice is stored at once under the key checked below.
    W::SelectProfile("player7");
    EXPECT_EQ(W::GetCurrentProfile(), "player7");
    EXPECT_EQ(W::GetCurrentProfileIndex(), -1);
    EXPECT_TRUE(log.Has("undefined profile name"));
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("CommonCurrentProfile"), "player7");

    W::SetInt("a", 1);
    W::SetInt("b", 2);
    W::DeleteKey("a");
    EXPECT_FALSE(W::HasKey("a"));
    // DeleteKey updates the stored index itself, with no Save in between.
    EXPECT_EQ(StoredIndex("player7"), "b.type.2");
    W::DeleteAll("player7");
    EXPECT_FALSE(W::HasKey("b"));
    // Deleting one profile leaves an empty index behind rather than none, and the profile stays
    // selected.
    EXPECT_EQ(StoredIndex("player7"), "");
    W::SetInt("c", 3);
    // Without an argument the deletion covers the stored values of player7 too and makes Profile1
    // current again.
    W::DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player7c"));
    EXPECT_EQ(W::GetCurrentProfile(), "Profile1");
}

TEST_F(PlayerPrefsWrapperTest, TypesOfValues) {
    EXPECT_EQ(W::getType(engine::Value(std::string("x"))), W::StringType);
    EXPECT_EQ(W::getType(engine::Value(3)), W::IntType);
    EXPECT_EQ(W::getType(engine::Value(1.5)), W::FloatType);
    EXPECT_EQ(W::getTypeIndex(engine::Value(1.5f)), W::FloatType);
    EXPECT_EQ(W::getType(engine::Value(true)), W::Unknow);
    // A null value counts as a string and is logged, while a bool has no type of its own and gives
    // Unknow.
    EXPECT_EQ(W::getType(engine::Value()), W::StringType);
    EXPECT_TRUE(log.Has("value of key is null"));
}

TEST_F(PlayerPrefsWrapperTest, IconsDumpAsTheirText) {
    auto picture = std::make_shared<engine::Texture2D>(3, 2);
    picture->SetPixel(2, 1, engine::Color32(7, 8, 9, 255));
    W::SetIcon("avatar", picture);
    const std::string text = QVStandardExt::UTILES::getStringData(*picture);
    EXPECT_EQ(W::Dump("Profile1"), "avatar.type.4=value=" + text);
    const auto back = W::GetIcon("avatar");
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(engine::Color32(back->GetPixel(2, 1)), engine::Color32(7, 8, 9, 255));
    auto fallback = std::make_shared<engine::Texture2D>(4, 4);
    // For a missing key the caller gets back the very fallback object it passed in, not a copy.
    EXPECT_EQ(W::GetIcon("missing", fallback), fallback);
    EXPECT_TRUE(log.Has("empty data"));

    W::SetIconToProfile("Profile3", "badge", picture);
    // Setting one profile from another's dump carries the picture over as text. Comparing the
    // stored text shows that it was not altered on the way.
    W::Set("Profile2", W::Dump("Profile3"));
    EXPECT_EQ(StoredIconText("Profile2", "badge"), text);
}
