// The upload racing the journal writer thread.
#include "UploadSupport.h"
#include "engine/WebRequest.h"
#include "profile/JournalAppRecords.h"

using namespace uploadtest;

namespace {

// The number goes into the coins and the time, which makes each record recognisable: a lost,
// doubled or swapped one shows as a wrong number in the list.
std::unique_ptr<ActionV0> Numbered(int n) {
    auto record = std::make_unique<AddCoinV0>();
    record->coinCount = n;
    record->Time = n;
    return record;
}

std::vector<int> NumbersIn(const std::string& bytes) {
    std::vector<std::unique_ptr<ActionV0>> records;
    // -1 marks a journal that cannot be read and -2 a record of another type. Neither occurs in
    // the expected 0, 1, 2 and so on, so both fail the comparison and show the cause.
    if (!JournalReader::Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), records)) return {-1};
    std::vector<int> out;
    for (const auto& r : records) {
        const auto* coin = dynamic_cast<const AddCoinV0*>(r.get());
        out.push_back(coin ? coin->coinCount : -2);
    }
    return out;
}

class UploadThreadedTest : public UploadFixture {
protected:
    // One frame with one more record queued first.
    void FrameWithRecord(int& next) {
        Profile().AddAction(Numbered(next++));
        clock->Advance(0.05);
        // Game time advances by 0.05 a frame whatever the network does. Waiting here for a pending
        // request keeps the frames from running far ahead of the real answer.
        if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
        engine::Engine::Step();
    }
    std::string NewJournal(int next) {
        GameData& p = Profile();
        // The count of written records is checked besides the empty queue, so the file is read
        // only once every record numbered below next has been written.
        EXPECT_TRUE(WaitFor([&] { return p.QueuedActions() == 0 && !p.Writing && p.TotalActionsWritten >= next; }));
        const auto bytes = profiletest::ReadFileBytes(InData(p.Guid() + ".data"));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(UploadThreadedTest, EveryRecordQueuedAroundTheUploadArrivesOnceWholeAndInOrder) {
    for (const bool good : {true, false}) {
        SCOPED_TRACE(good ? "good answer" : "failed answer");
        GameData::ClearProfiles();
        std::filesystem::remove(InData(userId + ".data"));
        // The server keeps its requests over both passes, so the second pass has to count from
        // here.
        const int requestsBefore = server.Count(PostPath());
        Answer(good ? LoopbackReply::Ok(GoodReply()) : LoopbackReply::Status(500));
        int next = 0;
        for (int frame = 0; frame < 10; ++frame) FrameWithRecord(next);
        for (int burst = 0; burst < 300; ++burst) Profile().AddAction(Numbered(next++));   // the writer is mid-queue
        Outcome outcome;
        GameData::Upload([&] { ++outcome.succeeded; }, [&] { ++outcome.failed; });
        // A record is queued in each frame of the upload, so some fall before the journal is read,
        // some during the post and some around the answer. The frame limit ends the loop if the
        // uploader never goes.
        for (int frame = 0; frame < 2000 && Exists("uploader"); ++frame) FrameWithRecord(next);
        ASSERT_FALSE(Exists("uploader"));
        for (int frame = 0; frame < 5; ++frame) FrameWithRecord(next);
        EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
        EXPECT_EQ(outcome.succeeded, good ? 1 : 0);

        ASSERT_EQ(server.Count(PostPath()), requestsBefore + 1);
        const auto request = server.RequestsTo(PostPath()).back();
        const std::string posted = request.parts.empty() ? std::string() : request.parts.back().data;
        const std::string journal = NewJournal(next);
        std::vector<int> expected(static_cast<std::size_t>(next));
        for (int i = 0; i < next; ++i) expected[static_cast<std::size_t>(i)] = i;
        // After a good answer the posted bytes and the new journal, joined, have to read as one
        // run from 0 to next - 1: a record in both would repeat, one in neither would be missing.
        // After a failure the file alone holds the whole run.
        EXPECT_EQ(NumbersIn(good ? posted + journal : journal), expected);
        if (!good) {
            EXPECT_EQ(journal.compare(0, posted.size(), posted), 0);   // the kept journal starts with what was sent
        }
    }
}

TEST_F(UploadThreadedTest, TwoUploadsRequestedTogetherRunOneAfterTheOther) {
    Answer(LoopbackReply::Ok(GoodReply()));
    WriteKnownRecords();
    Outcome first, second;
    GameData::Upload([&] { ++first.succeeded; }, [&] { ++first.failed; });
    Frames(2);   // 0.1 s later
    // The first upload is still in its opening wait, so the second request has to queue behind it
    // and neither be dropped nor read the same journal.
    GameData::Upload([&] { ++second.succeeded; }, [&] { ++second.failed; });
    ASSERT_TRUE(Until([] { return !Exists("uploader"); }));
    EXPECT_EQ(first.succeeded, 1);
    EXPECT_EQ(second.succeeded, 1);
    EXPECT_EQ(server.Count(PostPath()), 2);
    EXPECT_FALSE(server.RequestsTo(PostPath()).at(0).parts.empty());
    EXPECT_TRUE(server.RequestsTo(PostPath()).at(1).parts.empty());   // the first took the journal
    EXPECT_EQ(log.CountContaining("Already uploading"), 0u);
}

TEST_F(UploadThreadedTest, UploadWhileUploadingLogsAndCallsNeitherCallback) {
    Answer(LoopbackReply::Ok(GoodReply()));
    GameData& p = Profile();
    // The flag is set by hand and the profile's own upload is called, which reaches the check for
    // a running upload directly. The static Upload, as the test above shows, lets a second request
    // wait its turn.
    p.Uploading = true;
    int calls = 0;
    p.upload([&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(log.CountContaining("Already uploading"), 1u);
    EXPECT_FALSE(Exists("uploader"));
    // Two seconds of game time, so that a late callback or post would still be caught.
    Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.Count(PostPath()), 0);
    p.Uploading = false;
}

} // namespace
