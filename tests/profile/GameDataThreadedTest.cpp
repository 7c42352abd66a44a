// The journal writer thread against the main thread: queueing, the session hold, the
// upload's hand-over and failing writes. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include "ProfileFixture.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalTypes.h"
#include "core/BinaryIO.h"
#include "profile/SessionV0.h"

using profiletest::ReadFileBytes;
using profiletest::ToHex;
using namespace std::chrono_literals;

namespace {

// The number serves both as the coin count and as the offset of the time stamp, so each record can
// be told apart and its place in the journal checked.
std::unique_ptr<ActionV0> Coin(int n) {
    auto coin = std::make_unique<AddCoinV0>();
    coin->Time = 45000.0 + n;
    coin->coinCount = n;
    return coin;
}

// The coin counts of a journal, which must read back whole; -1 marks a torn journal.
std::vector<int> CoinsIn(const std::vector<std::uint8_t>& journal) {
    // For journals that hold coin records only: each record is cast to AddCoinV0 without a check
    // of its type.
    std::vector<std::unique_ptr<ActionV0>> records;
    if (!JournalReader::Read(journal.data(), journal.size(), records)) return {-1};
    std::vector<int> coins;
    for (const auto& r : records) coins.push_back(static_cast<const AddCoinV0&>(*r).coinCount);
    return coins;
}

// The upper end is left out, so Range(0, 10) and Range(10, 30) join without a gap.
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

} // namespace

using GameDataThreadedTest = ProfileFixture;

TEST_F(GameDataThreadedTest, OneApplicationStartIsTheIdAndTheTime) {
    GameData profile("guid-1");
    auto started = std::make_unique<ApplicationStartedV0>();
    started->Time = 46000.5;
    profile.AddAction(std::move(started));
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 1; }));
    // Destroy comes before the file is read, so the writer is finished and cannot add to it
    // meanwhile.
    profile.Destroy();
    BinaryWriter expected;
    expected.WriteUInt16(0x19);
    expected.WriteDouble(46000.5);
    EXPECT_EQ(ToHex(ReadFileBytes(InData("guid-1.data"))), ToHex(expected.Data()));
    // The expected bytes come from BinaryWriter, so a change of byte order there would go
    // unnoticed above. The literal text fixes the low byte first.
    EXPECT_EQ(ToHex(expected.Data()).substr(0, 5), "19 00");
    EXPECT_EQ(profile.TotalWrittenSize.load(), 10.0);
}

TEST_F(GameDataThreadedTest, TheSizeEstimateFeedsTheWrittenTotalNotTheByteCount) {
    GameData profile("guid-size");
    auto share = std::make_unique<ShareV0>();
    share->guid = "a-long-product-key";
    profile.AddAction(std::move(share));
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 1; }));
    profile.Destroy();
    // The running total grows by an estimate of 14, while the file gets 29 bytes: 2 for the type,
    // 8 for the time, 1 for the length and 18 for the key.
    EXPECT_EQ(profile.TotalWrittenSize.load(), 12.0 + 2);
    EXPECT_EQ(ReadFileBytes(InData("guid-size.data")).size(), 2u + 8 + 1 + 18);
}

// A record type without a table entry is dropped instead of being retried. It is not counted as
// written and does not hold up the coin queued behind it.
TEST_F(GameDataThreadedTest, ARecordOutsideTheTableWritesNothingAndLogsOnce) {
    GameData profile("guid-2");
    profile.AddAction(std::make_unique<SessionV0>());
    profile.AddAction(Coin(1));
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 1; }));
    profile.Destroy();
    EXPECT_EQ(CoinsIn(ReadFileBytes(InData("guid-2.data"))), std::vector<int>{1});
    EXPECT_EQ(log.CountContaining("Type SessionV0 Not found"), 1u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GameDataThreadedTest, HeldBackRecordsStayQueuedThenGoOutInOrderOnRelease) {
    GameData profile("guid-3");
    const auto path = InData("guid-3.data");
    profile.SetLockWriting(true);
    for (int i = 0; i < 1000; ++i) profile.AddAction(Coin(i));
    // Waiting for whole passes proves that the writer came round and left the queue alone, not
    // merely that it had no time to run.
    ASSERT_TRUE(WaitForWriterPasses(profile, 3));
    EXPECT_TRUE(ReadFileBytes(path).empty());
    EXPECT_EQ(profile.QueuedActions(), 1000u);

    const auto released = std::chrono::steady_clock::now();
    profile.SetLockWriting(false);
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 1000; }));
    const auto took = std::chrono::steady_clock::now() - released;
    // The bound is wide enough for a slow machine, but a writer that paused even 2 ms after each
    // record would need 2 s and fail.
    EXPECT_LT(took, 1500ms) << "about 100 ms is expected";
    profile.Destroy();
    EXPECT_EQ(CoinsIn(ReadFileBytes(path)), Range(0, 1000));
}

// Runs 150 upload hand-overs against a busy writer, with 20 new coins each time. The uploader's
// side has a fixed order: set Uploading, wait until Writing is false, then close. Waiting first
// would let the writer begin another batch between the wait and the close.
TEST_F(GameDataThreadedTest, ClosingAndReopeningAgainstTheRunningWriterNeverTearsARecord) {
    GameData profile("guid-4");
    const auto path = InData("guid-4.data");
    int next = 0;
    std::vector<int> seen;
    for (int cycle = 0; cycle < 150; ++cycle) {
        for (int i = 0; i < 20; ++i) profile.AddAction(Coin(next++));
        // The upload's half: take the journal while the writer is busy with the batch.
        profile.Uploading = true;
        ASSERT_TRUE(WaitFor([&] { return !profile.Writing.load(); }));
        profile.FlushAndClose();
        const auto coins = CoinsIn(ReadFileBytes(path));
        ASSERT_NE(coins, std::vector<int>{-1}) << "torn journal after cycle " << cycle;
        // What was read in the previous cycle must be the beginning of what is read now. A journal
        // that became shorter gives ranges of unequal length and fails as well.
        ASSERT_TRUE(std::equal(seen.begin(), seen.end(), coins.begin(), coins.begin() + static_cast<long>(std::min(seen.size(), coins.size()))));
        seen = coins;
        if (cycle % 2) {
            profile.onFailed();   // the journal is kept and appended to
        } else {
            // The file is removed before onSuccess, which opens a journal at the same path again.
            std::filesystem::remove(path);   // answered: the uploader deletes it
            profile.onSuccess();
            seen.clear();
        }
    }
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == next; }));
    profile.Destroy();
    EXPECT_EQ(profile.QueuedActions(), 0u);
    const auto rest = CoinsIn(ReadFileBytes(path));
    ASSERT_FALSE(rest.empty());
    // The last cycle, number 149, is odd and so keeps its journal. The final coin, 2999, must
    // therefore be the last record in it.
    EXPECT_EQ(rest.back(), next - 1);
}

TEST_F(GameDataThreadedTest, RecordsQueuedDuringAnUploadLandInTheNewJournalInOrder) {
    GameData profile("guid-5");
    const auto path = InData("guid-5.data");
    for (int i = 0; i < 10; ++i) profile.AddAction(Coin(i));
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 10; }));

    profile.Uploading = true;
    ASSERT_TRUE(WaitFor([&] { return !profile.Writing.load(); }));
    profile.FlushAndClose();
    for (int i = 10; i < 30; ++i) profile.AddAction(Coin(i));
    // During an upload the writer keeps making passes but must leave all 20 new coins in the
    // queue.
    ASSERT_TRUE(WaitForWriterPasses(profile, 2));
    EXPECT_EQ(profile.QueuedActions(), 20u);
    // Read only after those passes, so a coin that slipped into the journal being uploaded would
    // show here.
    const auto uploaded = ReadFileBytes(path);
    EXPECT_EQ(profile.FileSize.load(), 0.0);
    std::filesystem::remove(path);
    profile.onSuccess();
    EXPECT_FALSE(profile.Uploading.load());

    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 30; }));
    profile.Destroy();
    EXPECT_EQ(CoinsIn(uploaded), Range(0, 10));
    EXPECT_EQ(CoinsIn(ReadFileBytes(path)), Range(10, 30));
}

namespace {

// These are globals because the write hook is a plain function and cannot carry state. The writer
// thread changes them while the test thread reads, hence the atomics, and attemptsMutex guards the
// list of times.
std::atomic<int> failingWrites{0};
std::atomic<int> writeCalls{0};
std::mutex attemptsMutex;
std::vector<std::chrono::steady_clock::time_point> attempts;

// Writes half of each entry, then fails on the rest, for the first three entries.
ssize_t HalfThenFail(int fd, const void* data, std::size_t size) {
    // Even calls write half and note the time; odd calls, made for the remaining half, fail with a
    // full disk. From 3, the counter reaches 0 after six calls, and later calls go straight to the
    // real write.
    const int call = writeCalls.fetch_add(1);
    if (failingWrites.load() <= 0) return ::write(fd, data, size);
    if (call % 2 == 0) {
        std::lock_guard lock(attemptsMutex);
        attempts.push_back(std::chrono::steady_clock::now());
        return ::write(fd, data, size / 2);
    }
    failingWrites.fetch_sub(1);
    errno = ENOSPC;
    return -1;
}

} // namespace

TEST_F(GameDataThreadedTest, AFailedHalfWriteIsCutBackAndRetriedAfterALongerPause) {
    failingWrites = 3;
    writeCalls = 0;
    attempts.clear();
    JournalFile::SetWriteFunction(&HalfThenFail);
    GameData profile("guid-6");
    profile.AddAction(Coin(1));
    profile.AddAction(Coin(2));
    ASSERT_TRUE(WaitFor([&] { return profile.TotalActionsWritten == 2; }));
    profile.Destroy();
    // The real write function is put back only after Destroy, when the writer no longer uses the
    // hook.
    JournalFile::SetWriteFunction(nullptr);

    // Reading back whole shows that each half record was removed before the retry; otherwise the
    // fragments would stand in front of the first coin.
    EXPECT_EQ(CoinsIn(ReadFileBytes(InData("guid-6.data"))), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.CountContaining("journal write failed"), 3u);
    std::lock_guard lock(attemptsMutex);
    ASSERT_EQ(attempts.size(), 3u);
    // The limits are 10 ms below the nominal pauses. No upper limit is set, as a loaded machine
    // may wake the writer late.
    EXPECT_GE(attempts[1] - attempts[0], 90ms);    // first pause 100 ms
    EXPECT_GE(attempts[2] - attempts[1], 190ms);   // then 200 ms
}

TEST_F(GameDataThreadedTest, AfterDestroyNothingMoreIsWritten) {
    GameData profile("guid-7");
    profile.SetLockWriting(true);
    profile.AddAction(Coin(1));
    profile.Destroy();
    // Releasing the hold after Destroy must not start the writer again. The coin held back before
    // and the one added after both stay in the queue.
    profile.SetLockWriting(false);
    profile.AddAction(Coin(2));
    EXPECT_EQ(profile.QueuedActions(), 2u);
    EXPECT_TRUE(ReadFileBytes(InData("guid-7.data")).empty());
    EXPECT_EQ(profile.TotalActionsWritten, 0);
}
