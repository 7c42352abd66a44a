/*
 * Checks that preferences set in memory reach the disk through Save, come back after the loaded
 * values are dropped, and cope with leftovers, corrupted text, deletion and a failed save.
 * PlayerPrefs is static state, so its tests create a TempDir before the first call and use Restart
 * to make the next read come from the file. LogCapture counts messages, which tells a silent
 * outcome from a reported one. The last two tests leave PlayerPrefs out and run PrefsFile's
 * Serialize and Parse directly on a PrefMap.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "support/LogCapture.h"
#include "engine/AtomicFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/PrefsFile.h"
#include "support/TempDir.h"

using engine::AtomicFile;
using engine::PlayerPrefs;

namespace {

// Drops the values held in memory without saving them, so the next read has to load the file. It
// must not write: UnsavedChangesAreLostOnRestart relies on that.
void Restart() { PlayerPrefs::ResetForTests(); }

// Overwrites the file in place, bypassing the code under test. Binary mode keeps newlines as given
// on platforms that would translate them.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadRaw(const std::string& path) {
    std::string text;
    AtomicFile::ReadAll(path, text);
    return text;
}

// Appended, not "literal" + to_string: g++ 12 warns falsely on that.
std::string Key(const char* prefix, std::size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// Compares floats by representation, because -0.0f == 0.0f is true although their bits are
// 0x80000000 and 0. A lost sign would pass an ordinary comparison.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

} // namespace

TEST(PlayerPrefsTest, ValuesSurviveRestartExactly) {
    TempDir dir;
    LogCapture log;
    // Values that a careless text round trip damages: fractions with no exact binary form, a
    // negative zero, the smallest subnormal (-1e-45f rounds to it), both range limits, and
    // infinities and NaN, which JSON numbers cannot express.
    const float floats[] = {1.0f / 3.0f, -0.0f, 0.0f, 0.1f, -1e-45f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The explicit length 3 matters: built from the literal alone, the string would end at the
    // embedded zero and hold just "a".
    const std::string texts[] = {"", "plain", "quote \" back\\slash\nnew line\ttab", "Ümlaut ☃ عربى", std::string("a\0b", 3)};

    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(Key("f", i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt(Key("i", i), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) PlayerPrefs::SetString(Key("s", i), texts[i]);
    PlayerPrefs::SetString("key with \"odd\" chars/..\\", "v");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();

    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The fallback 7.0f is not among the stored values, so a missing key cannot pass for a
        // match. The int and string loops pick 7 and "?" for the same reason.
        float back = PlayerPrefs::GetFloat(Key("f", i), 7.0f);
        // NaN compares unequal to itself and the format stores it as the word "nan", so its exact
        // bits are not compared.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(Bits(back), Bits(floats[i])) << i << ": " << back;
        }
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt(Key("i", i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(PlayerPrefs::GetString(Key("s", i), "?"), texts[i]);
    EXPECT_EQ(PlayerPrefs::GetString("key with \"odd\" chars/..\\"), "v");
    EXPECT_EQ(log.Total(), 0);
}

TEST(PlayerPrefsTest, UnsavedChangesAreLostOnRestart) {
    TempDir dir;
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("lost", 2);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST(PlayerPrefsTest, MissingFileIsEmptySilently) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_EQ(PlayerPrefs::GetString("anything", "dflt"), "dflt");
    EXPECT_EQ(log.Total(), 0);
    // Reading must not create the file as a side effect; it appears when something is saved.
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
}

TEST(PlayerPrefsTest, TemporaryBesideGoodFileNeverReplacesIt) {
    TempDir dir;
    PlayerPrefs::SetInt("coins", 500);
    PlayerPrefs::SetString("Language", "en");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string good = ReadRaw(PlayerPrefs::FilePath());
    // Both leftovers below are planted at the path AtomicFile itself uses for its temporary, where
    // a later load or save would meet them.
    const std::string tmp = AtomicFile::TemporaryPathFor(PlayerPrefs::FilePath());

    // A complete older write and a write cut off midway, as a crash would leave them.
    const std::string stale = "{\"coins\": {\"int\": 10}}\n";
    // Half of a real save, so the text starts out valid and then breaks off.
    const std::string truncated = good.substr(0, good.size() / 2);
    for (const std::string& leftover : {stale, truncated}) {
        SCOPED_TRACE(leftover);
        LogCapture log;
        WriteRaw(tmp, leftover);
        Restart();
        // The stale leftover holds 10 and the good file 500, so loading the temporary by mistake
        // shows up in this value. The log must stay empty too: a leftover is not an error.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500);
        EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");
        EXPECT_EQ(log.Total(), 0);

        PlayerPrefs::SetInt("coins", 501);
        ASSERT_TRUE(PlayerPrefs::Save());
        // The save has to get past the leftover and take it away, whichever of the two texts it
        // held.
        EXPECT_FALSE(std::filesystem::exists(tmp));
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 501);
        // Puts 500 back in the file, because the next pass expects it before making its own
        // change.
        PlayerPrefs::SetInt("coins", 500);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
}

TEST(PlayerPrefsTest, CorruptedFileReadsEmptyWithOneErrorAndNextSaveRepairsIt) {
    // Each text must be refused as a whole. The numeric limits are close by: an int ends at
    // 2147483647, below 3000000000, and a float at about 3.4e38, below 1e39.
    const std::string cases[] = {
        "",                                             // cut to nothing
        "{\"coins\": {\"int\": 5",                      // cut midway
        "\x89PNG\r\n\x1a\n garbage",                    // not text
        "[1, 2, 3]",                                    // not an object
        "{\"coins\": 5}",                               // entry not typed
        "{\"coins\": {\"int\": \"5\"}}",                // wrong kind of value
        "{\"coins\": {\"int\": 5.5}}",
        "{\"coins\": {\"int\": 3000000000}}",           // out of int range
        "{\"coins\": {\"float\": 1e39}}",               // out of float range
        "{\"coins\": {\"int\": 1, \"float\": 2.0}}",    // two types
        "{\"coins\": {\"bool\": true}}",                // unknown type
        "{\"ok\": {\"int\": 1}, \"coins\": {}}",        // one bad entry spoils the file
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        // The bad text has to be in place before the first read, since that read triggers the
        // load.
        WriteRaw(PlayerPrefs::FilePath(), text);
        {
            // This scope ends the first capture before the save, so the capture made after Restart
            // counts its own messages alone.
            LogCapture log;
            EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
            // In the last case "ok" is a valid entry, yet it must be missing as well: a load takes
            // the whole file or nothing.
            EXPECT_FALSE(PlayerPrefs::HasKey("ok"));
            EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
            EXPECT_EQ(log.Errors(), 1);
            // Three reads have run by now, but the load fails and reports once; later reads use
            // the empty set without trying the file again.
            EXPECT_EQ(log.Total(), 1);
            EXPECT_NE(log.Last().find("prefs.json"), std::string::npos) << log.Last();
        }
        // If Save skipped the write because no value had changed, the bad text would stay and the
        // reload below would log a second error.
        ASSERT_TRUE(PlayerPrefs::Save());   // nothing set, still rewritten
        Restart();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        EXPECT_EQ(log.Total(), 0);
        PlayerPrefs::SetInt("coins", 9);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
        EXPECT_EQ(log.Total(), 0);
    }
}

TEST(PlayerPrefsTest, ValueKeepsItsTypeOtherReadsGiveTheDefault) {
    TempDir dir;
    PlayerPrefs::SetString("s", "5");
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 5.0f);
    // The stored "5" could be parsed as 5, and the int 5 could widen to 5.0f. The defaults differ
    // from both, so any silent conversion fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f"), "");

    PlayerPrefs::SetInt("s", 3);   // a write replaces the type too
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 3);
    // The string must be gone, not kept beside the int: an entry carrying two types would make the
    // whole file unreadable on the next load.
    EXPECT_EQ(PlayerPrefs::GetString("s", "gone"), "gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("s"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 5.0f);
}

TEST(PlayerPrefsTest, DeleteKeyAndDeleteAllPersistAfterSave) {
    TempDir dir;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("b");
    // Deleting a key that was never set must do no harm to the others, which the reads after
    // Restart confirm.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST(PlayerPrefsTest, FailedSaveIsReportedAndRetriedByTheNextSave) {
    TempDir dir;
    LogCapture log;
    PlayerPrefs::SetInt("coins", 7);
    std::filesystem::remove_all(dir.path());   // the folder vanished under us
    // Save reports failure through its result and one logged error, and the value has to stay
    // pending in memory.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Errors(), 1);
    std::filesystem::create_directories(dir.path());
    // No setter runs between the two saves. Had the failed one marked the values as written, this
    // one could skip the work and the 7 would be lost on Restart.
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
}

// The file format on its own: a golden text, so a change to the format is a decision.
TEST(PrefsFileTest, GoldenText) {
    // The entries are listed out of order on purpose; the text comes out sorted by byte value, so
    // capitals precede lower case and "nan" precedes "neg0".
    engine::PrefMap values{{"Language", std::string("en")}, {"NOS", 3}, {"Volume", 0.5f}, {"third", 1.0f / 3.0f},
                           {"neg0", -0.0f}, {"nan", std::numeric_limits<float>::quiet_NaN()}};
    // Floats are written with the digits of their value widened to double, hence
    // 0.3333333432674408 for one third. NaN becomes a quoted word and negative zero keeps its
    // sign.
    const std::string expected =
        "{\n"
        "\t\"Language\": {\n\t\t\"string\": \"en\"\n\t},\n"
        "\t\"NOS\": {\n\t\t\"int\": 3\n\t},\n"
        "\t\"Volume\": {\n\t\t\"float\": 0.5\n\t},\n"
        "\t\"nan\": {\n\t\t\"float\": \"nan\"\n\t},\n"
        "\t\"neg0\": {\n\t\t\"float\": -0.0\n\t},\n"
        "\t\"third\": {\n\t\t\"float\": 0.3333333432674408\n\t}\n"
        "}\n";
    EXPECT_EQ(engine::PrefsFile::Serialize(values), expected);

    engine::PrefMap back;
    std::string error;
    // Parses the golden text, not Serialize's output, so a mistake shared by writer and reader
    // cannot cancel out.
    ASSERT_TRUE(engine::PrefsFile::Parse(expected, back, error)) << error;
    ASSERT_EQ(back.size(), values.size());
    // std::get throws when the entry holds another type, so these lines check the type along with
    // the value.
    EXPECT_EQ(std::get<std::string>(back["Language"]), "en");
    EXPECT_EQ(std::get<int>(back["NOS"]), 3);
    EXPECT_EQ(Bits(std::get<float>(back["third"])), Bits(1.0f / 3.0f));
    EXPECT_EQ(Bits(std::get<float>(back["neg0"])), Bits(-0.0f));
    EXPECT_TRUE(std::isnan(std::get<float>(back["nan"])));
}

TEST(PrefsFileTest, TextThatIsNotUtf8IsWrittenNotLost) {
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut off
    // here. One such string is a key and the other a value.
    engine::PrefMap values{{"bad\xff", std::string("x\xc3")}, {"good", 1}};
    const std::string text = engine::PrefsFile::Serialize(values);
    engine::PrefMap back;
    std::string error;
    ASSERT_TRUE(engine::PrefsFile::Parse(text, back, error)) << error;
    // Both entries must come back, but what the bad bytes turn into is left open; just the intact
    // neighbour is checked by value.
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(std::get<int>(back["good"]), 1);
}
