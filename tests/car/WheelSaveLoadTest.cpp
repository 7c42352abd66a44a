/*
 * Checks how a device's input map is written to a file and read back, and which files are refused.
 * WriteMapFile builds a file by hand from a FileShape, so a test can spoil one detail and leave
 * the rest valid, and ReadMapBytes runs the loader on it. Other tests go through WheelInput on a
 * faked wheel, where the map is loaded as the layer comes up; the fake therefore has to exist
 * before the layer, and a prepared file before both are used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeWheelKit.h"
#include "car/wheel_device/SaveLoad.h"
#include "car/wheel_device/WheelInput.h"
#include "core/BinaryIO.h"
#include "engine/AtomicFile.h"
#include "support/SourceDir.h"

using Slot = GameOptions::InputType;

namespace {

// A mapping file written member by member, with the knobs its damaged forms need.
struct FileShape {
    // The defaults describe a good file, so WriteMapFile({}) must load and each test names just
    // the fields it spoils.
    std::string library = SaveLoad::kLibraryName;
    std::string className = "SaveData";
    int members = GameOptions::kInputTypeCount;
    // With -1 no slot matches, and each value is written as Int32.
    int wideSlot = -1;                 // this slot stored as Int64
    std::int64_t wideValue = 0;
    bool extraRecord = false;          // an object-null record before the end
    std::int32_t value = 3;
};

std::vector<std::uint8_t> WriteMapFile(const FileShape& f) {
    BinaryWriter out;
    out.WriteByte(0);
    out.WriteInt32(1);
    out.WriteInt32(-1);
    out.WriteInt32(1);
    out.WriteInt32(0);
    out.WriteByte(12);
    out.WriteInt32(2);
    out.WriteString(f.library);
    out.WriteByte(5);
    out.WriteInt32(1);
    out.WriteString(f.className);
    out.WriteInt32(f.members);
    // Names, kinds and type codes are written in three full passes before the first value. The
    // values carry no marks of their own, so the type code 9 or 8 must agree with the width
    // written in the last loop, or the reader loses its place.
    for (int s = 0; s < f.members; ++s) out.WriteString(GameOptions::NameOf(static_cast<Slot>(s)));
    for (int s = 0; s < f.members; ++s) out.WriteByte(0);
    for (int s = 0; s < f.members; ++s) out.WriteByte(s == f.wideSlot ? 9 : 8);
    out.WriteInt32(2);
    for (int s = 0; s < f.members; ++s) {
        if (s == f.wideSlot) out.WriteInt64(f.wideValue);
        else out.WriteInt32(f.value);
    }
    if (f.extraRecord) out.WriteByte(10);
    out.WriteByte(11);
    return out.Take();
}

SaveData ReadMapBytes(const std::vector<std::uint8_t>& bytes) { return SaveLoad::Deserialize(bytes.data(), bytes.size()); }

// Reads the map out of a fresh layer instead of listing it here. It is the default map as long as
// no mapping file for the fake device is there to be loaded.
SaveData DefaultMapRecord() {
    FakeWheelKit kit;
    auto layer = WheelInput::Instance();
    SaveData data;
    for (int s = 0; s < GameOptions::kInputTypeCount; ++s)
        data.inputMap[static_cast<Slot>(s)] = layer->MapValue(0, static_cast<Slot>(s));
    return data;
}

} // namespace

TEST(SaveLoad, ADeviceKeepsItsMapInAFileNamedAfterItsProductId) {
    FakeWheelKit kit;
    auto layer = WheelInput::Instance();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->MapValue(0, Slot::Throttle), 101) << "no file yet: the default map";
    layer->ClearInput(0, Slot::Steer);
    layer->SetCombined(0, 1);
    layer->SetInverted(0, 0);   // stored as 1: not inverted
    layer->SetGain(0, 30);
    layer->SetMapValue(0, Slot::Handbrake, 99);   // an id no input has
    ASSERT_TRUE(layer->SaveInputSettings());
    EXPECT_TRUE(std::filesystem::exists("controllerMap_1234.dta"));
    // A copy, because the layer it comes from is dropped before the comparison.
    const auto saved = layer->inputMap[0];

    // Dropping the layer makes the next Instance() build a new one, so the values checked below
    // come from the file and not from memory.
    layer->SelfDestruct();
    auto again = WheelInput::Instance();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->inputMap[0], saved);
    EXPECT_EQ(again->MapValue(0, Slot::Steer), -1);
    EXPECT_EQ(again->MapValue(0, Slot::Combined), 1);
    EXPECT_EQ(again->MapValue(0, Slot::InvertFFB), 1);
    EXPECT_EQ(again->MapValue(0, Slot::FFBGain), 30);
    EXPECT_EQ(again->MapValue(0, Slot::Handbrake), 99);
    // A button is held down on purpose: the 0 then shows that an id without an input does not fall
    // back to some pressed button.
    kit.Device().SetButton(7, true);
    again->GetInput(0);
    EXPECT_EQ(again->GetHandbrake(0), 0.0f) << "slot 99 reads released";
}

TEST(SaveLoad, TheDefaultMapsFileMatchesTheFixtureByteForByte) {
    const std::vector<std::uint8_t> bytes = SaveLoad::Serialize(DefaultMapRecord());
    const std::string fixture = SourceDir() + "/tests/car/data/controllerMap_default.dta";
    // With the variable set, the run first replaces the fixture with its own output, so the byte
    // comparison tells something only when it is unset.
    if (std::getenv("BRIMHALT_WRITE_WHEEL_MAP_FIXTURE")) engine::AtomicFile::Write(fixture, std::span<const std::uint8_t>(bytes));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(fixture, expected));
    EXPECT_EQ(bytes, expected);
    const SaveData back = ReadMapBytes(expected);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.inputMap.at(Slot::FFBGain), 18);
    EXPECT_EQ(back.inputMap.at(Slot::None), -1);
}

TEST(SaveLoad, OnlyTheMappingRecordsShapeLoads) {
    struct Case {
        const char* what;
        FileShape shape;
        bool loads;
    } cases[] = {
        {"as written", {}, true},
        {"another library and version", {.library = "OldGame, Version=0.9.1.0, Culture=neutral, PublicKeyToken=null"}, true},
        {"an Int64 member that fits", {.wideSlot = 4, .wideValue = -7}, true},
        {"another class", {.className = "System.Diagnostics.Process"}, false},
        {"a member missing", {.members = GameOptions::kInputTypeCount - 1}, false},
        {"an Int64 member out of range", {.wideSlot = 2, .wideValue = std::int64_t{1} << 40}, false},
        {"an extra record kind", {.extraRecord = true}, false},
        {"an empty library name", {.library = ""}, false},
    };
    // A refused file must leave the map empty as well as set the error, so no half-read values
    // reach the caller. The two wide values show the limit: -7 fits an Int32 and loads, 1 << 40
    // does not and is refused.
    for (const Case& c : cases) {
        const SaveData data = ReadMapBytes(WriteMapFile(c.shape));
        EXPECT_EQ(!data.error, c.loads) << c.what;
        if (c.loads) EXPECT_EQ(data.inputMap.size(), 19u) << c.what;
        else EXPECT_TRUE(data.inputMap.empty()) << c.what;
    }
    const SaveData wide = ReadMapBytes(WriteMapFile({.wideSlot = 4, .wideValue = -7}));
    EXPECT_EQ(wide.inputMap.at(Slot::Handbrake), -7);
}

TEST(SaveLoad, DamagedFilesGiveTheDefaultMap) {
    const std::vector<std::uint8_t> good = WriteMapFile({});
    // Cuts the file at 0, 7, 14 and so on, always short of its full length, so the empty input is
    // tried too.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_TRUE(ReadMapBytes(part).error) << cut;
    }
    // The offset below adds up what WriteMapFile puts before the member count: 17 bytes for the
    // first byte and four Int32, 5 for the next byte and Int32, the library name with one length
    // byte, 5 again, then one length byte and the 8 letters of SaveData. A change to the writer's
    // order has to be followed there.
    std::vector<std::uint8_t> huge = good;
    // The member count as a very large number: refused before anything is read for it.
    const std::size_t countAt = 17 + 1 + 4 + 1 + std::string(SaveLoad::kLibraryName).size() + 1 + 4 + 1 + 8;
    // Low byte first, FF FF FF 7F reads as 2147483647, the largest Int32, so the count is huge
    // without being negative.
    huge[countAt] = 0xFF;
    huge[countAt + 1] = 0xFF;
    huge[countAt + 2] = 0xFF;
    huge[countAt + 3] = 0x7F;
    EXPECT_TRUE(ReadMapBytes(huge).error);
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_TRUE(ReadMapBytes(longer).error) << "bytes after the end record";

    FakeWheelKit kit;
    // The length is given because the text starts with a zero byte. The temporary stream closes at
    // the end of the statement, so the file is complete before the layer looks for it.
    std::ofstream("controllerMap_1234.dta", std::ios::binary).write("\x00\x01\x00", 3);
    auto layer = WheelInput::Instance();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->MapValue(0, Slot::Steer), 100);
    EXPECT_EQ(layer->MapValue(0, Slot::FFBGain), 18);
}

TEST(SaveLoad, AnUnwritableFolderFailsTheSave) {
    FakeWheelKit kit;
    // A folder that cannot be made: a file stands where it would be.
    std::ofstream("occupied") << "x";
    EXPECT_FALSE(SaveLoad::Save("occupied/controllerMap_1234.dta", SaveData{}));
    EXPECT_FALSE(std::filesystem::exists("occupied/controllerMap_1234.dta"));
}

TEST(SaveLoad, TheFuzzCorpusHoldsTheGoodFileAndItsDamagedForms) {
    const std::filesystem::path corpus = SourceDir() + "/fuzz/corpus/wheel_map";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(entry.path().string(), bytes));
        // Every file but default_map has to fail, so a second good file put in this folder would
        // break the test.
        EXPECT_EQ(ReadMapBytes(bytes).error, entry.path().filename() != "default_map") << entry.path().filename();
        ++files;
    }
    // An empty folder would pass the loop without a check; the count catches that.
    EXPECT_GE(files, 6);
}
