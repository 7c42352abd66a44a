#include <string>
#include <vector>

#include "core/DownloadManager.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/WebRequest.h"
#include "WebClientFixture.h"

namespace {

// A copy of the task's fields at the moment of the callback. The same task object is used for all
// attempts, so reading it later would show only its final state.
struct Call {
    std::string userData;
    int failsCount = 0;
    std::string error;
    std::string text;
};

class DownloadManagerTest : public WebClientFixture {
protected:
    std::vector<Call> calls;

    void SetUp() override {
        WebClientFixture::SetUp();
        DownloadManager::init();
        RunFrames(1, 0.0);
    }
    DownloadCallback Record() {
        return [this](const std::shared_ptr<DownloadTask>& t) {
            // Gives null when the user data is missing or not a string, and such a call is
            // recorded with an empty name.
            const std::string* ud = t->userData.As<std::string>();
            calls.push_back(Call{ud ? *ud : "", t->failsCount, t->error, t->text});
        };
    }
    // Shortens each call to name and fail count, for instance me:2, so that order and attempt are
    // compared together.
    std::vector<std::string> Callers() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.userData + ":" + std::to_string(c.failsCount));
        return out;
    }
    std::size_t InFlight() const { return DownloadManager::downloading.size(); }
};

TEST_F(DownloadManagerTest, OneStartsPerFrameAndNeverMoreThanFive) {
    std::vector<std::shared_ptr<DownloadTask>> tasks;
    for (int i = 1; i <= 6; ++i) {
        const std::string path = "/pic" + std::to_string(i) + ".png";
        // Each reply is held behind its own gate, so a started download stays in flight until the
        // test opens it.
        server.On(path, LoopbackReply::Ok("p" + std::to_string(i), "image/png").HeldBy("gate" + std::to_string(i)));
        tasks.push_back(DownloadManager::Download(server.Url(path), std::string("u") + std::to_string(i), Record()));
    }
    EXPECT_EQ(DownloadManager::toDownload.size(), 6u);
    for (std::size_t frame = 1; frame <= 5; ++frame) {
        RunFrames(1);
        // One start per frame: after frame 2 there are 2 in flight and 4 waiting.
        EXPECT_EQ(InFlight(), frame);
        EXPECT_EQ(DownloadManager::toDownload.size(), 6 - frame);
    }
    RunFrames(30);
    // Thirty more frames change nothing, since with five in flight the sixth has to wait.
    EXPECT_EQ(InFlight(), 5u);
    EXPECT_EQ(tasks[5]->state, DownloadTaskState::None);
    // The server may see a request later than the client counts it as started, so wait before
    // comparing.
    ASSERT_TRUE(server.WaitForCount(5));
    EXPECT_EQ(server.Count(), 5);

    // The third is released first, to show that any finished download frees a slot, not just the
    // oldest.
    server.Open("gate3");
    ASSERT_TRUE(Until([&] { return tasks[2]->state == DownloadTaskState::Done; }));
    EXPECT_EQ(InFlight(), 4u);
    EXPECT_EQ(tasks[2]->text, "p3");
    EXPECT_EQ(tasks[2]->error, "");
    // The freed slot is filled on the next frame, not at the moment of completion.
    RunFrames(1);
    EXPECT_EQ(InFlight(), 5u);
    EXPECT_EQ(tasks[5]->state, DownloadTaskState::Downloading);
    EXPECT_TRUE(DownloadManager::toDownload.empty());
    EXPECT_EQ(Callers(), std::vector<std::string>{"u3:0"});
    // Only the two bytes of "p3" have arrived so far.
    EXPECT_FLOAT_EQ(DownloadManager::DownloadSize, 2.0f);
}

TEST_F(DownloadManagerTest, AnAlwaysFailingUrlIsTriedThreeTimesThenGivenUp) {
    server.On("/bad.png", LoopbackReply::Status(500));
    const std::string url = server.Url("/bad.png");
    auto task = DownloadManager::Download(url, std::string("me"), Record());
    ASSERT_TRUE(Until([&] { return DownloadManager::faild.size() == 1; }));
    // The callback runs after each failed attempt, not just after the last, with the count already
    // raised.
    EXPECT_EQ(Callers(), (std::vector<std::string>{"me:1", "me:2", "me:3"}));
    for (auto& c : calls) {
        EXPECT_EQ(c.error, "HTTP/1.1 500 Internal Server Error");
        EXPECT_EQ(c.text, "");
    }
    EXPECT_EQ(log.CountContaining("download fail " + url + " error => HTTP/1.1 500 Internal Server Error failsCount "), 3);
    EXPECT_EQ(DownloadManager::faild[0], task);
    EXPECT_TRUE(DownloadManager::retry.empty());

    // Asking again after the last failure returns the same task but starts nothing, and the new
    // callback is not called.
    auto again = DownloadManager::Download(url, std::string("later"), Record());
    EXPECT_EQ(again, task);
    EXPECT_TRUE(log.Contains("can not download this " + url));
    // Gives an unwanted fourth attempt time to show itself before the counts are checked.
    RunFrames(20);
    EXPECT_EQ(server.Count("/bad.png"), 3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DownloadManagerTest, EveryCallerOfASucceedingUrlIsCalledWithItsOwnUserData) {
    server.On("/a.png", LoopbackReply::Ok("bytes", "image/png").HeldBy("a"));
    const std::string url = server.Url("/a.png");
    auto first = DownloadManager::Download(url, std::string("first"), Record());
    auto queued = DownloadManager::Download(url, std::string("queued"), Record());
    // A second request for a waiting url joins the existing task instead of making another.
    EXPECT_EQ(queued, first);
    EXPECT_TRUE(log.Contains("please wait, will download this..."));
    // Starts the download, so the next request meets it in flight and not in the queue.
    RunFrames(1);
    auto mine = std::make_shared<DownloadTask>();
    mine->url = url;
    mine->userData = std::string("mine");
    mine->onDone = Record();
    // The returned task is the one already running, not the object passed in.
    EXPECT_EQ(DownloadManager::MyDownload(mine), first);
    EXPECT_TRUE(log.Contains("please wait already downloading..."));

    server.Open("a");
    ASSERT_TRUE(Until([&] { return calls.size() == 3; }));
    // Callers are served in the order they joined, each with its own user data.
    EXPECT_EQ(Callers(), (std::vector<std::string>{"first:0", "queued:0", "mine:0"}));
    for (auto& c : calls) EXPECT_EQ(c.text, "bytes");
    // The caller's own task was never downloaded itself, but its state follows the shared result.
    EXPECT_EQ(mine->state, DownloadTaskState::Done);
    EXPECT_EQ(server.Count("/a.png"), 1);

    // Cached now: a new caller is answered before Download returns.
    calls.clear();
    auto cached = DownloadManager::Download(url, std::string("late"), Record());
    EXPECT_EQ(cached, first);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "bytes");
}

TEST_F(DownloadManagerTest, EveryCallerOfAFailingUrlSeesEachAttempt) {
    // The connection breaks without an HTTP status, so the test asks only for some error text, not
    // for an exact one.
    server.On("/gone.png", LoopbackReply::Dropped());
    const std::string url = server.Url("/gone.png");
    DownloadManager::Download(url, std::string("A"), Record());
    DownloadManager::Download(url, std::string("B"), Record());
    ASSERT_TRUE(Until([&] { return calls.size() == 2; }));
    // Waiting for its second try: a third caller joins from here on.
    ASSERT_EQ(DownloadManager::retry.size(), 1u);
    DownloadManager::Download(url, std::string("C"), Record());
    EXPECT_TRUE(log.Contains("will try download automaticly"));
    ASSERT_TRUE(Until([&] { return DownloadManager::faild.size() == 1; }));
    // C joined after the first attempt, so its calls start at 2. Within an attempt the callers
    // keep the order in which they joined.
    EXPECT_EQ(Callers(), (std::vector<std::string>{"A:1", "B:1", "A:2", "B:2", "C:2", "A:3", "B:3", "C:3"}));
    for (auto& c : calls) EXPECT_FALSE(c.error.empty());
    EXPECT_EQ(server.Count("/gone.png"), 3);
}

TEST_F(DownloadManagerTest, ATaskWithoutUrlIsDroppedUncalled) {
    auto task = std::make_shared<DownloadTask>();
    // An int on purpose: the log line has to show user data that is not a string.
    task->userData = 42;
    task->onDone = Record();
    DownloadManager::MyDownload(task);
    RunFrames(3);
    EXPECT_TRUE(log.Contains("url is null of task 42"));
    EXPECT_TRUE(DownloadManager::toDownload.empty());
    EXPECT_TRUE(DownloadManager::downloading.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(DownloadManagerTest, AddedPicturesAreFoundByIdAndTheCacheIsBounded) {
    EXPECT_EQ(DownloadManager::GetByUserId("nobody"), nullptr);
    DownloadManager::AddTexture("http://x/keep.png", nullptr, "keeper");
    // The url already belongs to keeper, so adding it for another user is refused with a log line.
    DownloadManager::AddTexture("http://x/keep.png", nullptr, "other");
    EXPECT_TRUE(log.Contains("Already exists, can not add http://x/keep.png for user other"));
    EXPECT_EQ(DownloadManager::succeed.size(), 2u);
    // Repeating an add for the same url and user leaves the cache as it is.
    DownloadManager::AddTexture("http://x/keep.png", nullptr, "keeper");
    EXPECT_EQ(DownloadManager::succeed.size(), 2u);

    for (int i = 0; i < 400; ++i) {
        DownloadManager::AddTexture("http://x/" + std::to_string(i) + ".png", nullptr, "id" + std::to_string(i));
        // Looking keeper up now and then marks it as recently used. It is the oldest entry, so
        // without these lookups it would be dropped just as id0 is.
        if (i % 50 == 0) {
            ASSERT_NE(DownloadManager::GetByUserId("keeper"), nullptr) << i;
        }
    }
    // The size stops exactly at the limit, whatever the number of adds.
    EXPECT_EQ(DownloadManager::succeed.size(), DownloadManager::kMaxCached);
    EXPECT_NE(DownloadManager::GetByUserId("keeper"), nullptr);   // recently used
    EXPECT_EQ(DownloadManager::GetByUserId("id0"), nullptr);      // least recently used, gone
    EXPECT_NE(DownloadManager::GetByUserId("id399"), nullptr);
}

TEST_F(DownloadManagerTest, PictureBytesThatFailToDecodeAreLoggedAndKeepTheirText) {
    // The 8 byte PNG signature followed by 10 bytes of plain text, 18 in all: it starts like a
    // picture but cannot be decoded.
    const std::string png("\x89PNG\r\n\x1a\nnot really", 18);
    server.On("/broken.png", LoopbackReply::Ok(png, "image/png"));
    auto task = DownloadManager::Download(server.Url("/broken.png"), {}, Record());
    ASSERT_TRUE(Until([&] { return calls.size() == 1; }));
    // Failing to decode does not count as a failed download. The error stays empty, the text is
    // kept, the callback runs, and only the texture is missing.
    EXPECT_EQ(task->error, "");
    EXPECT_EQ(task->text, png);
    EXPECT_EQ(task->texture, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(DownloadManagerTest, PictureBytesDecodeIntoATexture) {
    engine::Picture picture;
    picture.width = 2;
    picture.height = 1;
    // Two pixels in RGBA order, red and then blue.
    picture.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    const auto bytes = engine::ImageCodec::EncodePNG(picture);
    server.On("/car.png", LoopbackReply::Ok(std::string(bytes.begin(), bytes.end()), "image/png"));
    auto task = DownloadManager::Download(server.Url("/car.png"), {}, Record());
    ASSERT_TRUE(Until([&] { return calls.size() == 1; }));
    ASSERT_NE(task->texture, nullptr);
    EXPECT_EQ(task->texture->width(), 2);
    EXPECT_EQ(task->texture->height(), 1);
    // Pixel 1 is the blue one, so the order survived encoding, transfer and decoding. With a
    // single row, the order of rows cannot affect the index.
    EXPECT_EQ(task->texture->GetPixels32()[1].b, 255);
}

} // namespace
