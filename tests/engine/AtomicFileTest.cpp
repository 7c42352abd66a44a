/*
 * Checks that a write goes through a temporary file and replaces the target as a whole, leaving
 * nothing under the temporary name whether it succeeds or fails. Tests plant files with plain
 * streams, write through AtomicFile, then read back and count the logged errors to tell silent
 * outcomes from reported ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::AtomicFile;

namespace {

// Goes round AtomicFile, so a test can put bytes at the temporary name itself.
void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A failed read is reported but does not end the test; the caller then compares whatever text came
// back.
std::string ReadRaw(const std::string& path) {
    std::string text;
    EXPECT_TRUE(AtomicFile::ReadAll(path, text)) << path;
    return text;
}

} // namespace

TEST(AtomicFileTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    LogCapture log;
    const std::string path = dir.File("data.bin");
    const std::string first("old contents that are longer", 28);
    // The length keeps the zero byte: without it the string would end after its first character.
    // Reading back exactly 4 bytes also shows that no tail of the 28 older ones is left.
    const std::string second("n\0w\xff", 4);   // binary, shorter than before
    ASSERT_TRUE(AtomicFile::Write(path, first));
    ASSERT_TRUE(AtomicFile::Write(path, second));
    EXPECT_EQ(ReadRaw(path), second);
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(path)));

    std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    ASSERT_TRUE(AtomicFile::Write(path, std::span<const std::uint8_t>(bytes)));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(AtomicFile::ReadAll(path, back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(log.Total(), 0);
}

TEST(AtomicFileTest, StaleTemporaryIsReplacedNotUsed) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    // The leftover is longer than the new text, so appending to it or overwriting its start would
    // show in the result.
    WriteRaw(AtomicFile::TemporaryPathFor(path), "stale half writ");
    ASSERT_TRUE(AtomicFile::Write(path, "fresh"));
    EXPECT_EQ(ReadRaw(path), "fresh");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(path)));
}

TEST(AtomicFileTest, LinkAtTemporaryNameIsNotWrittenThrough) {
    TempDir dir;
    const std::string path = dir.File("save.dat");
    const std::string victim = dir.File("victim.txt");
    WriteRaw(victim, "keep me");
    // The temporary name now leads to another file. Opening it for writing as it stands would put
    // the payload into that file.
    ASSERT_EQ(::symlink(victim.c_str(), AtomicFile::TemporaryPathFor(path).c_str()), 0);
    ASSERT_TRUE(AtomicFile::Write(path, "payload"));
    EXPECT_EQ(ReadRaw(victim), "keep me");
    EXPECT_EQ(ReadRaw(path), "payload");
}

TEST(AtomicFileTest, FailedWriteLogsAndLeavesTargetAlone) {
    TempDir dir;
    LogCapture log;
    // No such folder.
    EXPECT_FALSE(AtomicFile::Write(dir.File("missing/file.txt"), "x"));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_NE(log.Last().find("missing/file.txt"), std::string::npos) << log.Last();

    // The target is a folder: the rename fails, the temporary is cleaned up.
    const std::string folder = dir.File("folder");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(AtomicFile::Write(folder, "x"));
    // The count runs on from the missing folder above: one error for each failed write.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPathFor(folder)));
}

TEST(AtomicFileTest, ReadAllMissingIsSilentOtherFailuresAreLogged) {
    TempDir dir;
    LogCapture log;
    // Starts filled, to show that a failed read empties the output instead of leaving old text in
    // it.
    std::string out = "junk";
    EXPECT_FALSE(AtomicFile::ReadAll(dir.File("nope"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(log.Total(), 0);

    // A folder exists but cannot be read as a file, so unlike a missing path it is logged.
    EXPECT_FALSE(AtomicFile::ReadAll(dir.path(), out));
    EXPECT_EQ(log.Errors(), 1);

    const std::string empty = dir.File("empty");
    WriteRaw(empty, "");
    // An empty file is a success. Only the return value tells it from a missing one, as both give
    // empty text.
    EXPECT_TRUE(AtomicFile::ReadAll(empty, out));
    EXPECT_TRUE(out.empty());
}
