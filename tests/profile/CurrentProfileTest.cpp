// The current profile is kept while nothing its id is made from changes: every input changed in
// turn gives the profile of the id made afresh, and an unchanged one is found without allocating.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProfileFixture.h"
#include "core/ConfigFile.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "support/AllocationProbe.h"

namespace {

// A device id source whose answer a test can change after installing it, because the id is a
// public field. The MAC path names a file that does not exist, so only SecureId has anything to
// give.
class FixedDeviceSource : public IDeviceIdSource {
public:
    std::string id = "source-one";
    std::string SecureId() override { return id; }
    std::string MacAddressFilePath() override { return "/nonexistent/mac"; }
};

// The id depends on static state: device facts, preferences, key material, the id source and the
// id hook. SetUp puts these into a known state and TearDown clears what would leak into the next
// test. The tests then compare Current, which may answer from what it kept, with Afresh, which
// makes the id again.
class CurrentProfileTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        engine::SystemInfo::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        // Keys and device id are set after the resets, which would otherwise wipe them.
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        ProfileServices::ResetToDefaults();
        engine::SystemInfo::SetDeviceUniqueIdentifier("device-one");
    }
    void TearDown() override {
        ConfigFile::SetDeviceIdSource(nullptr);
        engine::SystemInfo::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        ProfileFixture::TearDown();
    }
    // The profile of the id made now, as Current found it before it kept anything.
    static GameData* Afresh() { return GameData::Get(ProfileServices::UserId()); }
};

TEST_F(CurrentProfileTest, EveryInputOfTheIdChangesTheProfileAsTheIdMadeAfreshDoes) {
    // Current is asked before Afresh, so a stale kept profile shows up before the id is made
    // again. Pointers are compared: the same id must give the same object, not an equal one.
    const auto agrees = [](const char* step) {
        GameData* current = GameData::Current();
        EXPECT_EQ(current, Afresh()) << step;
        EXPECT_EQ(GameData::Current(), current) << step << " (asked again)";
    };
    agrees("the device id");
    engine::SystemInfo::SetDeviceUniqueIdentifier("device-two");
    agrees("another device id");
    ConfigFile::SetUserId("chosen");
    agrees("a stored id");
    // A stored id takes precedence over the device id.
    EXPECT_EQ(GameData::Current()->Guid(), "chosen");
    EncryptedPlayerPrefs::SetKeys("other", {"o0", "o1", "o2", "o3", "o4", "o5"});
    agrees("other key material (the stored id fails its check)");
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    agrees("the key material back");
    // Written through the plain preferences, so the encrypted layer is never told of the change.
    // Current must notice it anyway.
    engine::PlayerPrefs::SetString(ConfigFile::kCurrentProfileKey, "forged");
    agrees("a stored id written past its check");
    EncryptedPlayerPrefs::DeleteKey(ConfigFile::kCurrentProfileKey);
    agrees("the stored id deleted");
    // An id is stored again first, so that deleting the preferences really takes an input away.
    ConfigFile::SetUserId("again");
    engine::PlayerPrefs::DeleteAll();
    agrees("every preference deleted");
    ConfigFile::SetUserId("before a reset");
    engine::PlayerPrefs::ResetForTests();
    agrees("the preferences reset");
    EncryptedPlayerPrefs::ResetForTests();
    agrees("the key material reset");
    engine::SystemInfo::ResetForTests();
    agrees("the device facts reset");
    engine::SystemInfo::SetDeviceUniqueIdentifier("");
    agrees("no device id (the MAC file or the device's own GUID)");
    engine::SystemInfo::SetDeviceUniqueIdentifier("device-three");

    auto source = std::make_shared<FixedDeviceSource>();
    ConfigFile::SetDeviceIdSource(source);
    agrees("a device source of its own");
    // The installed object changes its answer without any call to ConfigFile, so Current cannot
    // rely on a setter to learn of it.
    source->id = "source-two";
    agrees("that source answering otherwise");
    ConfigFile::SetDeviceIdSource(nullptr);
    agrees("the platform's source back");

    std::string replaced = "hooked";
    // The hook holds a reference to a local string, so ResetToDefaults must replace it before the
    // test returns.
    ProfileServices::UserId = [&replaced] { return replaced; };
    agrees("a replaced id hook");
    replaced = "hooked again";
    agrees("that hook answering otherwise");
    ProfileServices::ResetToDefaults();
    agrees("the default hook back");

    GameData::Current();
    // Clearing must also drop what Current kept. The new result is compared with Afresh and not
    // with the old pointer, which no longer names a live profile.
    GameData::ClearProfiles();
    GameData* after = GameData::Current();
    EXPECT_EQ(after, Afresh());
    EXPECT_EQ(after->Guid(), ConfigFile::UserId());
}

TEST_F(CurrentProfileTest, AnUnchangedIdFindsTheProfileWithoutAllocating) {
    GameData* current = GameData::Current();
    // The first call has already done the work of finding the profile, so the count starts after
    // it. The passing checks inside the loop are counted too and must not allocate either.
    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(GameData::Current(), current);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
}

} // namespace
