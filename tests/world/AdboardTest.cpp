/*
 * Drives a CustomAdboard against a local HTTP server and checks what it ends up drawing. A board
 * first asks /random_file.php for a picture path, AdboardPicturePath filters the reply, and the
 * named picture is then fetched and put on the board's material. The tests change the server's
 * replies while a board is running, advance the fixture's clock in small steps, and read the
 * result back as the red channel of one pixel. Server settings have to point at the local server
 * before a board is created, which SetUp takes care of.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"
#include "world/CustomAdboard.h"

namespace scenery_tests {

// Named after the component it tests.
class Adboard : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed seed makes the random picks of built-in pictures the same on each run, which the
        // last test relies on when it expects to see all three.
        engine::Random::InitState(5);
        ASSERT_TRUE(ConfigFile::LoadServerSettings(R"({"hosts": {"adboard_server": ")" + server.host() + R"("}})"));
        server.On("/adboard_images/red.png", LoopbackReply::Ok(Png(220, 30, 30), "image/png"));
        server.On("/adboard_images/blue.png", LoopbackReply::Ok(Png(30, 30, 220), "image/png"));
    }
    void TearDown() override {
        server.Stop();
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }
    static std::string Png(unsigned char r, unsigned char g, unsigned char b) {
        engine::Picture p;
        p.width = p.height = 4;
        // Sixteen opaque pixels of four bytes fill the 4 by 4 picture with 64 bytes, the size that
        // width and height promise to the encoder.
        for (int i = 0; i < 16; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
        const auto bytes = engine::ImageCodec::EncodePNG(p);
        return std::string(bytes.begin(), bytes.end());
    }
    static std::shared_ptr<engine::Texture2D> Plain(engine::Color c) {
        auto t = std::make_shared<engine::Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t->SetPixel(x, y, c);
        return t;
    }
    CustomAdboard* Board(int id) {
        engine::GameObject* g = engine::GameObject::Create("Board");
        g->AddComponent<engine::MeshRenderer>()->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
        auto* board = g->AddComponent<CustomAdboard>();
        board->boardID = id;
        return board;
    }
    // The red channel of the board's picture, -1 without one.
    static float Shown(CustomAdboard* board) {
        // The cast gives null both for a missing texture and for one that is not a Texture2D, so
        // -1 covers the two cases.
        auto t = std::dynamic_pointer_cast<engine::Texture2D>(board->renderer()->material()->mainTexture());
        return t ? t->GetPixel(0, 0).r : -1.0f;
    }
    // Which of the three built-in pictures shows (by its red: 0.1, 0.3, 0.5), -1 for another.
    static int BuiltIn(float red) {
        // The reds lie 0.2 apart, so a tolerance of 0.01 cannot match two of them. The served red
        // picture reads about 220/255 = 0.86 and gives -1.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(red - (0.1f + 0.2f * static_cast<float>(i))) < 0.01f) return i;
        return -1;
    }
    bool Until(const std::function<bool()>& done) { return StepUntil(*clock, done, 2000, 0.02); }

    LoopbackHttpServer server;
    DebugLogCapture debugLog;
};

TEST_F(Adboard, OnlyAPlainRelativePathIsTakenFromTheListReply) {
    struct Case { std::string reply; bool taken; };
    // White space around the path is tolerated, but not inside it. Two dots are refused as a whole
    // path segment, yet accepted at the start of a file name such as ..hidden.png. The long case
    // has 1024 + 4 = 1028 characters.
    const Case cases[] = {
        {"adboard_images/ad_3.png", true},
        {" adboard_images/ad_3.png\r\n", true},
        {"../x.png", false},
        {"adboard_images/../servers.json", false},
        {"/etc/passwd", false},
        {"a b.png", false},
        {"ad.png?x=1", false},
        {"http://elsewhere/x.png", false},
        {"", false},
        {std::string(1024, 'a') + ".png", false},
        {"adboard_images/..hidden.png", true},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(AdboardPicturePath(c.reply, path), c.taken) << c.reply.substr(0, 40);
        if (c.taken) {
            // For the padded second case this shows that the path handed back is the trimmed one,
            // not the raw reply.
            EXPECT_EQ(path.find_first_of(" \r\n"), std::string::npos);
        }
    }
}

TEST_F(Adboard, TheServedPictureShowsAndANewOneIsAskedForAfterTheDisplayTime) {
    server.On("/random_file.php", LoopbackReply::Ok("adboard_images/red.png", "text/plain"));
    CustomAdboard* board = Board(7);
    ASSERT_TRUE(Until([&] { return board->isAdDisplaying; }));
    EXPECT_GT(Shown(board), 0.8f);
    const auto sent = server.RequestsTo("/random_file.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("folder"), "adboard_images/");
    EXPECT_EQ(sent[0].Field("extensions"), "jpg|png");
    // Field gives the decoded value, while target holds the request as sent, where the bar has to
    // appear as %7C.
    EXPECT_NE(sent[0].target.find("extensions=jpg%7Cpng"), std::string::npos) << sent[0].target;
    // The expected text is ten characters long, so this also pins board_id as the last parameter.
    EXPECT_EQ(sent[0].target.substr(sent[0].target.size() - 10), "board_id=7");
    // The new reply is in place before the next request, so a request sent too early would show up
    // in the count below and not merely as a colour change.
    server.On("/random_file.php", LoopbackReply::Ok("adboard_images/blue.png", "text/plain"));
    RunSeconds(1.5, 0.02);
    EXPECT_EQ(server.Count("/random_file.php"), 1) << "asked again before the display time";
    ASSERT_TRUE(Until([&] { return Shown(board) < 0.5f && board->isAdDisplaying; }));
    EXPECT_EQ(server.Count("/random_file.php"), 2);
}

TEST_F(Adboard, AFailedPictureKeepsTheLastAndAFailedListShowsABuiltInPicture) {
    server.On("/random_file.php", LoopbackReply::Ok("adboard_images/red.png", "text/plain"));
    CustomAdboard* board = Board(1);
    ASSERT_TRUE(Until([&] { return board->isAdDisplaying; }));
    ASSERT_GT(Shown(board), 0.8f);
    // The named picture is missing: the red one stays, the cycle goes on.
    server.On("/random_file.php", LoopbackReply::Ok("adboard_images/gone.png", "text/plain"));
    // A second request for the missing picture proves that the board got past the first failure
    // and went through the list request again.
    ASSERT_TRUE(Until([&] { return server.Count("/adboard_images/gone.png") >= 2; }));
    EXPECT_GT(Shown(board), 0.8f);
    // Replies that are no usable path, and an error status, fail the list request.
    board->defaultImages = {Plain(engine::Color(0.1f, 0.5f, 0.1f, 1.0f)), Plain(engine::Color(0.3f, 0.5f, 0.1f, 1.0f)),
                            Plain(engine::Color(0.5f, 0.5f, 0.1f, 1.0f))};
    for (const LoopbackReply& reply : {LoopbackReply::Ok("../servers.json", "text/plain"), LoopbackReply::Ok("/abs.png", "text/plain"),
                                       LoopbackReply::Ok(std::string(1024, 'x'), "text/plain"), LoopbackReply::Status(500)}) {
        server.On("/random_file.php", reply);
        const int before = server.Count("/random_file.php");
        // Waiting for two more requests, not one, makes sure that the first reply of the new kind
        // has been dealt with before the picture is read.
        ASSERT_TRUE(Until([&] { return server.Count("/random_file.php") > before + 1; }));
        const int builtIn = BuiltIn(Shown(board));
        EXPECT_GE(builtIn, 0) << Shown(board);
    }
    EXPECT_EQ(server.Count("/servers.json"), 0);
    // Four kinds of failing reply were served, so at least one logged error is expected for each.
    EXPECT_GE(debugLog.CountContaining("Error : "), 4);
    // Over a while the built-in pictures take turns at random.
    std::set<int> seen;
    // The server still answers with status 500 from the loop above, so each round picks a built-in
    // picture again. A round that showed something else would add -1 to the set and make its size
    // 4 once all three were seen.
    for (int i = 0; i < 30; ++i) {
        const int before = server.Count("/random_file.php");
        ASSERT_TRUE(Until([&] { return server.Count("/random_file.php") > before; }));
        ASSERT_TRUE(Until([&] { return board->isAdDisplaying; }));
        seen.insert(BuiltIn(Shown(board)));
    }
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace scenery_tests
