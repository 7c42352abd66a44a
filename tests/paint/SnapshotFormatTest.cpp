// The customisation snapshot text: the stream of every version, Base64 carriage, damaged and
// hostile input, equality and the computer cars' presets. The golden streams are written
// from the format's tables by golden/make_golden.py.
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/Base64Bytes.h"
#include "core/BinaryIO.h"
#include "engine/Random.h"
#include "paint/TextureProjectorSnapshot.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

// Pins the snapshot's byte stream and Base64 text against golden files, then feeds the reader old,
// cut and altered streams. The builders make decals and a full snapshot with the golden files'
// values; tests write them out and compare the text, or read a golden stream back and compare with
// the builder's result. Damaged input comes from slicing a golden stream or replacing bytes at a
// known offset. Because decal equality leaves some fields out, tests that depend on those fields
// check them by name.
std::string GoldenPath(const std::string& name) { return SourceDir() + "/tests/paint/golden/" + name; }

// Binary mode keeps the bytes exactly as stored. A file that can't be opened gives an empty
// vector, so a missing golden file shows up as a failed read or size check.
std::vector<std::uint8_t> GoldenBytes(const std::string& name) {
    std::ifstream in(GoldenPath(name + ".bin"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole file is returned, any final newline included, and tests compare it exactly with
// GetString. The .txt files must therefore end right after the Base64 text.
std::string GoldenText(const std::string& name) {
    std::ifstream in(GoldenPath(name + ".txt"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Wraps a cut stream as text so that it can go through SetFromString instead of a BinaryReader.
std::string Text(const std::vector<std::uint8_t>& bytes) { return Base64Bytes::Encode(bytes); }

// The decals and fields make_golden.py writes.
TextureDecalSnapshot Flame() {
    TextureDecalSnapshot d;
    d.Image = "Flame";
    d.Color = {1, 0, 0, 1};
    d.Enabled = true;
    // Flame sets PaintThrough, Mirror, FlipY and Colored, while Words sets IsText and FlipX, so a
    // reader or writer that swaps flags between these groups no longer matches.
    d.PaintThrough = true;
    d.Mirror = true;
    d.FlipY = true;
    d.Position = {0.5f, 0.2f, 1.0f};
    // A quarter turn about the vertical axis: 0.70710677 is both the sine and the cosine of 45
    // degrees, half the angle.
    d.Rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    d.Scale = {1.0f, 0.5f, 0.3f};
    d.MinScale = 0.25f;
    d.MaxScale = 3.0f;
    d.Colored = true;
    d.groupId = 7;
    return d;
}

TextureDecalSnapshot Words() {
    TextureDecalSnapshot d;
    // Eleven characters but 18 bytes in UTF-8, so a length counted in characters would leave the
    // reader out of step for all that follows.
    d.Image = "Zürich ✓ 名前";
    d.Color = {0.25f, 0.5f, 0.75f, 0.5f};
    d.Enabled = true;
    d.IsText = true;
    d.FlipX = true;
    d.Position = {-0.1f, 0.6f, -1.5f};
    d.Rotation = {0, 0, 0, 1};
    d.Scale = {2.0f, 1.0f, 0.5f};
    d.MinScale = 0.5f;
    d.MaxScale = 4.0f;
    // Negative so that a groupId read as unsigned or cut to fewer bytes is noticed.
    d.groupId = -3;
    return d;
}

// Neighbouring fields of the same type get different values (wheel types 3 and 5, Rim_A and
// Rim_B), so fields read in the wrong order change the result. A new value here needs new golden
// files too.
TextureProjectorSnapshot Full() {
    TextureProjectorSnapshot s;
    s.BodyColor = {0.2f, 0.4f, 0.6f, 1.0f};
    s.Decals = {Flame(), Words()};
    s.BodyType = 2;
    s.WheelTypeFront = 3;
    s.WheelTypeRear = 5;
    s.Material = "Chrome";
    s.Prefab = "Spoiler";
    s.WheelPrefab = "Rim_A";
    s.WheelRearPrefab = "Rim_B";
    s.PropId = "Cone";
    s.KeepMaterialTexture = true;
    s.Disable = std::vector<std::string>{"Mirror_L", "Antenna"};
    s.Enable = std::vector<std::string>{"Skirt"};
    return s;
}

// Takes the snapshot by value because GetString can fill in an absent PropId; the caller's copy
// stays as it was for the comparison.
TextureProjectorSnapshot RoundTrip(TextureProjectorSnapshot s) {
    TextureProjectorSnapshot back;
    EXPECT_TRUE(back.SetFromString(s.GetString()));
    return back;
}

// A golden stream read to its end without failure.
TextureProjectorSnapshot ReadWhole(const std::string& name) {
    const auto bytes = GoldenBytes(name);
    TextureProjectorSnapshot s;
    BinaryReader r(bytes);
    EXPECT_TRUE(s.Read(r)) << name;
    // A reader that skips a version's last fields can still return true, so leftover bytes are
    // what reveals it.
    EXPECT_TRUE(r.AtEnd()) << name;
    return s;
}

class SnapshotFormatTest : public EngineFixture {
protected:
    // The fixture is built anew for each test, so error counts and message searches don't see what
    // another test logged.
    DebugLogCapture debugLog;
};

TEST_F(SnapshotFormatTest, NewSnapshotWritesTheGoldenFiftyBytes) {
    TextureProjectorSnapshot s;
    EXPECT_FALSE(s.PropId.has_value());
    const std::string text = s.GetString();
    EXPECT_EQ(text, "zcxMPwAAAAAAAAAAAAAAAAAAAAAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    EXPECT_EQ(text, GoldenText("new_v08"));
    const auto bytes = *Base64Bytes::Decode(text);
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes[0], 0xCD);
    EXPECT_EQ(bytes[1], 0xCC);
    EXPECT_EQ(bytes[2], 0x4C);
    EXPECT_EQ(bytes[3], 0x3F);
    // Writing changed the snapshot itself: PropId was absent before GetString and is an empty text
    // after it. Equality tells the two apart, so a snapshot compared before and after saving can
    // differ.
    ASSERT_TRUE(s.PropId.has_value());
    EXPECT_EQ(*s.PropId, "");
}

TEST_F(SnapshotFormatTest, EachDecalAddsItsImageTextAndSeventyFiveBytes) {
    for (const std::string& image : std::vector<std::string>{"", "Flame", "Zürich ✓ 名前", std::string(200, 'x')}) {
        TextureProjectorSnapshot s;
        s.Decals.push_back(Flame());
        s.Decals.back().Image = image;
        BinaryWriter text;
        // Measures the text with its length prefix, which saves the test from assuming how many
        // bytes the prefix takes. The lengths run from an empty name to 200 characters.
        text.WriteString(image);
        BinaryWriter w;
        s.Write(w);
        EXPECT_EQ(w.Size(), 50u + text.Size() + 75u) << image;
    }
}

TEST_F(SnapshotFormatTest, FullSnapshotMatchesTheGoldenStreamBothWays) {
    auto full = Full();
    EXPECT_EQ(full.GetString(), GoldenText("full_v08"));

    TextureProjectorSnapshot read;
    ASSERT_TRUE(read.SetFromString(GoldenText("full_v08")));
    // Compares with a fresh Full() because GetString was already called on the local one.
    EXPECT_TRUE(read == Full());
    ASSERT_EQ(read.Decals.size(), 2u);
    EXPECT_EQ(read.Decals[1].Image, "Zürich ✓ 名前");
    // Decal equality ignores groupId and MinScale, so the comparison above would pass with these
    // values lost. They need their own checks.
    EXPECT_EQ(read.Decals[0].groupId, 7);
    EXPECT_EQ(read.Decals[1].groupId, -3);
    EXPECT_FLOAT_EQ(read.Decals[0].MinScale, 0.25f);
    EXPECT_TRUE(read.Decals[0].Colored);
    EXPECT_EQ(*read.Disable, (std::vector<std::string>{"Mirror_L", "Antenna"}));
    EXPECT_EQ(*read.Enable, (std::vector<std::string>{"Skirt"}));
    EXPECT_EQ(read.WheelRearPrefab, "Rim_B");
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(SnapshotFormatTest, RoundTripsKeepEverythingButAnEmptyList) {
    auto nonAscii = Full();
    nonAscii.Material = "Métal ✓";
    nonAscii.PropId = "Ключ";
    // An empty name inside a list is kept as an entry; only a list without entries is lost.
    nonAscii.Disable = std::vector<std::string>{"", "ü"};
    EXPECT_TRUE(RoundTrip(nonAscii) == nonAscii);

    auto oddBody = Full();
    // The body type is carried as a plain number: neither 7 nor the smallest int is clamped or
    // refused on the way.
    oddBody.BodyType = 7;
    EXPECT_EQ(RoundTrip(oddBody).BodyType, 7);
    oddBody.BodyType = INT_MIN;
    EXPECT_EQ(RoundTrip(oddBody).BodyType, INT_MIN);

    auto emptyList = Full();
    emptyList.Enable = std::vector<std::string>{};
    const auto back = RoundTrip(emptyList);
    // A list with no entries reads back as absent, which equality treats as different. Code that
    // compares a saved snapshot with a live one must not rely on an empty list surviving.
    EXPECT_FALSE(back.Enable.has_value());
    EXPECT_TRUE(back != emptyList);
}

TEST_F(SnapshotFormatTest, OlderVersionsReadOnlyTheirFields) {
    const TextureProjectorSnapshot v05 = ReadWhole("v05");
    EXPECT_EQ(v05.WheelTypeFront, 3);
    // The rear wheels take the front type when the stream has none of its own: 3 here, where
    // Full() has 5.
    EXPECT_EQ(v05.WheelTypeRear, 3);
    EXPECT_EQ(v05.WheelRearPrefab, "");
    EXPECT_EQ(v05.PropId, std::optional<std::string>("Cone"));
    EXPECT_FALSE(v05.KeepMaterialTexture);
    // Absent, not empty: fields newer than the stream stay unset, so callers must test the
    // optional before using it.
    EXPECT_FALSE(v05.Disable.has_value());
    EXPECT_FALSE(v05.Enable.has_value());

    const TextureProjectorSnapshot v07 = ReadWhole("v07");
    EXPECT_EQ(v07.WheelTypeRear, 3);
    EXPECT_TRUE(v07.KeepMaterialTexture);
    EXPECT_EQ(v07.Disable->size(), 2u);

    const TextureProjectorSnapshot v01 = ReadWhole("v01");
    ASSERT_EQ(v01.Decals.size(), 2u);
    for (const auto& d : v01.Decals) {
        // Flame and Words hold other limits (0.25 to 3 and 0.5 to 4), so 0.1 and 20 are the
        // defaults that stand in when the stream carries none.
        EXPECT_FLOAT_EQ(d.MinScale, 0.1f);
        EXPECT_FLOAT_EQ(d.MaxScale, 20.0f);
        EXPECT_FALSE(d.Colored);
        EXPECT_EQ(d.groupId, 0);
    }
    EXPECT_EQ(v01.Decals[1].Image, "Zürich ✓ 名前");

    const TextureProjectorSnapshot v03 = ReadWhole("v03");
    EXPECT_EQ(v03.Decals.at(0).groupId, 7);
    EXPECT_EQ(v03.Material, "");
    EXPECT_EQ(v03.Prefab, "");
    EXPECT_EQ(v03.WheelPrefab, "");
    // PropId stays absent for this version, unlike the empty text that a newly written stream
    // gives.
    EXPECT_FALSE(v03.PropId.has_value());

    const TextureProjectorSnapshot v031 = ReadWhole("v031");
    EXPECT_EQ(v031.Material, "Chrome");
    EXPECT_EQ(v031.Prefab, "Spoiler");
    EXPECT_EQ(v031.WheelPrefab, "Rim_A");
    EXPECT_FALSE(v031.PropId.has_value());
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(SnapshotFormatTest, ExtraLeadingCharactersCountInUtf16Units) {
    const std::string golden = GoldenText("full_v08");
    // With the golden text a multiple of four long, the prefix alone makes up the remainder, here
    // one to three units.
    ASSERT_EQ(golden.size() % 4, 0u);
    // "é" and "€" are one UTF-16 unit (two and three UTF-8 bytes); "😀" is two units.
    for (const std::string prefix : {"x", "xy", "xyz", "é", "€a", "😀", "a😀"}) {
        // Counting bytes would fail here: "é" is two bytes, so two characters would go instead of
        // one, and "😀" is four bytes, so nothing would be dropped.
        TextureProjectorSnapshot s;
        ASSERT_TRUE(s.SetFromString(prefix + golden)) << prefix;
        EXPECT_TRUE(s == Full()) << prefix;
    }
}

TEST_F(SnapshotFormatTest, EmptyOrBadTextChangesNothing) {
    TextureProjectorSnapshot s = Full();
    EXPECT_FALSE(s.SetFromString(""));
    EXPECT_TRUE(debugLog.Has("data is empty"));
    // Each text is four or eight characters long, so no leading character is surplus and the
    // refusal comes from the content. The snapshot keeps its old values.
    for (const std::string bad : {"@@@@", "zcxM=PwA", "zcx*", "====", "zcxMPw=A"}) {
        EXPECT_FALSE(s.SetFromString(bad)) << bad;
        EXPECT_TRUE(s == Full()) << bad;
    }
}

TEST_F(SnapshotFormatTest, TruncatedStreamKeepsWhatWasRead) {
    const auto whole = GoldenBytes("full_v08");
    // Tries each length short of the whole, including zero bytes. Every one must make Read return
    // false, whichever field the cut falls in.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        TextureProjectorSnapshot s;
        BinaryReader r(part);
        EXPECT_FALSE(s.Read(r)) << cut;
    }
    // Cut inside the second decal: the colour and the first decal are kept, the rest is new.
    TextureProjectorSnapshot s;
    // The first decal ends at byte 105: 24 bytes up to and including the decal count, 6 for
    // "Flame" with its length, and 75 for the rest. Byte 120 is therefore inside the second
    // decal's image name, and that decal is not added.
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + 120);
    // Clears the messages of the failed reads above, so that the count of one below belongs to
    // this call alone.
    debugLog.Clear();
    // True means that the text was decoded, not that the stream was complete. The short stream
    // shows only in the log, and what was read before the cut is kept.
    EXPECT_TRUE(s.SetFromString(Text(part)));
    EXPECT_TRUE(s.Decals.size() == 1 && s.Decals[0] == Flame());
    EXPECT_FLOAT_EQ(s.BodyColor.g, 0.4f);
    EXPECT_EQ(s.BodyType, 1);
    EXPECT_EQ(debugLog.CountContaining("TextureProjectorSnapshot.Read : "), 1);

    // Cut inside the texts: the numbers before them are kept.
    TextureProjectorSnapshot t;
    // The two lists fill the last 31 bytes: 4 + 9 + 8 for Disable and 4 + 6 for Enable. Dropping
    // 30 leaves one byte of the Disable count, so Material is read and Disable stays absent.
    const std::vector<std::uint8_t> texts(whole.begin(), whole.end() - 30);
    t.SetFromString(Text(texts));
    EXPECT_EQ(t.BodyType, 2);
    EXPECT_EQ(t.WheelTypeRear, 5);
    EXPECT_EQ(t.Material, "Chrome");
    EXPECT_FALSE(t.Disable.has_value());
}

// A new snapshot's stream with one field replaced.
std::vector<std::uint8_t> NewStreamWith(std::size_t offset, std::size_t length, const std::vector<std::uint8_t>& insert) {
    // Starts from the 50-byte stream, whose texts and lists are all empty, so the offsets are
    // fixed. The inserted bytes may differ in number from those removed, which shifts what
    // follows.
    auto bytes = GoldenBytes("new_v08");
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), insert.begin(), insert.end());
    return bytes;
}

TEST_F(SnapshotFormatTest, HostileCountsAndLengthsStopWithoutLargeAllocations) {
    // Counts are four bytes, lowest first, so this is 2147483647.
    const std::vector<std::uint8_t> maxInt{0xFF, 0xFF, 0xFF, 0x7F};
    const std::vector<std::uint8_t> maxLength{0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
    };
    // Offsets in a new snapshot: decal count 20, Material 36, Disable count 42, Enable count 46.
    const Case cases[] = {
        {"decal count", NewStreamWith(20, 4, maxInt)},
        {"Disable count", NewStreamWith(42, 4, maxInt)},
        {"Enable count", NewStreamWith(46, 4, maxInt)},
        {"Material length", NewStreamWith(36, 1, maxLength)},
    };
    for (const auto& c : cases) {
        TextureProjectorSnapshot s;
        BinaryReader r(c.stream);
        // Made after the stream and the reader, so that it measures the read itself. A reader that
        // reserved room for the claimed count before checking it against the bytes left would
        // exceed the limit.
        AllocationProbe probe;
        EXPECT_FALSE(s.Read(r)) << c.name;
        EXPECT_LT(probe.Largest(), 4096u) << c.name;
    }
}

TEST_F(SnapshotFormatTest, CountsOfZeroOrLessReadNothingAndTheReadGoesOn) {
    const std::vector<std::uint8_t> minusOne{0xFF, 0xFF, 0xFF, 0xFF};
    TextureProjectorSnapshot s;
    auto decals = NewStreamWith(20, 4, minusOne);
    BinaryReader r(decals);
    EXPECT_TRUE(s.Read(r));
    EXPECT_TRUE(s.Decals.empty());
    // The texts after the decals are still found at their places, so a count of -1 consumed its
    // own four bytes and no more.
    EXPECT_EQ(s.PropId, std::optional<std::string>(""));

    // A negative Disable count, then an Enable list of one name.
    auto lists = NewStreamWith(42, 8, {0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x02, 'o', 'n'});
    TextureProjectorSnapshot t;
    BinaryReader rl(lists);
    EXPECT_TRUE(t.Read(rl));
    EXPECT_FALSE(t.Disable.has_value());
    EXPECT_EQ(t.Enable, std::optional<std::vector<std::string>>(std::vector<std::string>{"on"}));
}

// A turn about the vertical axis, used to set two rotations a known angle apart.
engine::Quaternion Turned(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 1, 0}); }

TEST_F(SnapshotFormatTest, DecalEqualityAllowsRoundingOnly) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*change)(TextureDecalSnapshot&);
        bool equal;
    };
    const Case cases[] = {
        {"groupId", [](TextureDecalSnapshot& d) { d.groupId = 99; }, true},
        {"MaxScale", [](TextureDecalSnapshot& d) { d.MaxScale = 50; }, true},
        {"MinScale and Colored", [](TextureDecalSnapshot& d) { d.MinScale = 0; d.Colored = false; }, true},
        {"colour 1e-6", [](TextureDecalSnapshot& d) { d.Color.r += 1e-6f; }, true},
        {"colour 1e-4", [](TextureDecalSnapshot& d) { d.Color.g += 1e-4f; }, false},
        {"position 1e-4", [](TextureDecalSnapshot& d) { d.Position.z += 1e-4f; }, false},
        {"rotation 0.1 degree", [](TextureDecalSnapshot& d) { d.Rotation = Turned(0.1f); }, true},
        {"rotation 1 degree", [](TextureDecalSnapshot& d) { d.Rotation = Turned(1.0f); }, false},
        {"rotation -q", [](TextureDecalSnapshot& d) { d.Rotation = {-0.0f, -0.0f, -0.0f, -1.0f}; }, false},
        {"image", [](TextureDecalSnapshot& d) { d.Image = "flame"; }, false},
        {"mirror", [](TextureDecalSnapshot& d) { d.Mirror = true; }, false},
        {"enabled", [](TextureDecalSnapshot& d) { d.Enabled = false; }, false},
    };
    for (const auto& c : cases) {
        TextureDecalSnapshot a = Words();
        // Starts from no turn, so each rotation case is the exact angle between the two decals.
        // The negated quaternion describes the same turn as this one, yet counts as different.
        a.Rotation = Turned(0.0f);
        TextureDecalSnapshot b = a;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.name;
        EXPECT_EQ(a != b, !c.equal) << c.name;
    }
}

TEST_F(SnapshotFormatTest, SnapshotEqualityNeedsBothPresent) {
    const auto a = Full();
    auto b = Full();
    EXPECT_TRUE(TextureProjectorSnapshot::equal(&a, &b));
    // Two null pointers are not equal, so a caller can't use this to ask whether both snapshots
    // are missing.
    EXPECT_FALSE(TextureProjectorSnapshot::equal(nullptr, nullptr));
    EXPECT_FALSE(TextureProjectorSnapshot::equal(&a, nullptr));
    b.PropId.reset();
    EXPECT_TRUE(a != b);   // absent and "" differ
    b = Full();
    b.Decals.pop_back();
    EXPECT_TRUE(a != b);
    b = Full();
    // Names in the lists are compared with their case: "antenna" is not "Antenna".
    b.Disable->back() = "antenna";
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a.Equals(&a));
    EXPECT_TRUE(debugLog.Has("======================= Fix This ====================="));
}

TEST_F(SnapshotFormatTest, PresetsOfComputerCars) {
    std::set<std::string> seen;
    // With two equally likely presets, 64 draws miss one of them with a chance of 1 in 2^63. An
    // absent result becomes "none", which makes the set comparison fail.
    for (int i = 0; i < 64; ++i) seen.insert(TextureProjectorSnapshot::GetRandomFile("Jetfire").value_or("none"));
    EXPECT_EQ(seen, (std::set<std::string>{"Jetfire_AI1", "Jetfire_AI2"}));
    EXPECT_EQ(TextureProjectorSnapshot::GetRandomFile("Lunchbox"), std::optional<std::string>("Lunchbox_AI1"));

    EXPECT_FALSE(TextureProjectorSnapshot::GetRandomFile("Hovercraft").has_value());
    EXPECT_TRUE(debugLog.Has("Unable to find customization for car Hovercraft"));
    EXPECT_FALSE(TextureProjectorSnapshot::LoadFile("Hovercraft_AI1").has_value());
    EXPECT_TRUE(debugLog.Has("Unable to load customization : Hovercraft_AI1"));

    for (const char* car : {"Jetfire", "Dodge_Challenger", "Lunchbox", "SpeedBack"}) {
        // Several draws for each car, since one draw checks only one of its presets.
        for (int i = 0; i < 4; ++i) {
            const auto text = TextureProjectorSnapshot::LoadRandom(car);
            ASSERT_TRUE(text.has_value()) << car;
            TextureProjectorSnapshot s;
            // Drops anything logged while the preset was chosen and loaded, so the error count
            // covers only the parsing.
            debugLog.Clear();
            EXPECT_TRUE(s.SetFromString(*text)) << car;
            EXPECT_EQ(debugLog.Errors(), 0) << car;
            EXPECT_EQ(s.Decals.size(), 1u) << car;
        }
    }
}

} // namespace
