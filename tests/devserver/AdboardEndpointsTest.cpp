// The stand-in's ad-board picture pages: the game's own board shows a served picture, the
// list page refuses other folders, extensions and board numbers, and only the six pictures
// are served.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StandInStart.h"
#include "core/DownloadedPicture.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/WebPump.h"
#include "tools/devserver/DevServer.h"
#include "world/CustomAdboard.h"

namespace {

class AdboardEndpoints : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stand = StartStandInAt(data->File("devserver"), data->File("servers.json"));
        ASSERT_TRUE(stand);
    }
    // Runs even when SetUp failed, so stand may be null. The server settings are reloaded so that
    // later tests do not keep the address of a stopped server.
    void TearDown() override {
        if (stand) stand->Stop();
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }
    struct Got {
        long status = 0;
        std::string body;
    };
    // Sending does not block: the request completes while StepUntil steps the engine. A timeout is
    // recorded as a failure but does not end the test, so the caller still gets whatever status
    // the request holds.
    Got Fetch(const std::string& pathAndQuery) {
        auto request = engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(stand->port()) + pathAndQuery);
        (void)request->Send();
        EXPECT_TRUE(StepUntil(*clock, [&] { return request->isDone(); }));
        return {request->responseCode(), request->text()};
    }
    std::unique_ptr<devserver::DevServer> stand;
};

// Follows the whole path from the configured address to the texture on the board's material.
TEST_F(AdboardEndpoints, TheGamesBoardShowsAServedPicture) {
    EXPECT_EQ(CustomAdboard::BaseAddress(), "http://127.0.0.1:" + std::to_string(stand->port()));
    engine::GameObject* g = engine::GameObject::Create("Board");
    g->AddComponent<engine::MeshRenderer>()->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    auto* board = g->AddComponent<CustomAdboard>();
    // Set before the engine is stepped below.
    board->boardID = 2;
    ASSERT_TRUE(StepUntil(*clock, [&] { return board->isAdDisplaying; }, 5000, 0.02));
    // Null unless the main texture really is a Texture2D, so the next check also covers the type.
    auto shown = std::dynamic_pointer_cast<engine::Texture2D>(board->renderer()->material()->mainTexture());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 256);
    EXPECT_EQ(shown->height(), 128);
    const engine::Color middle = shown->GetPixel(20, 64);
    // The spread between the strongest and weakest channel is 0 for black, white and grey, so more
    // than 0.3 means a real colour.
    EXPECT_GT(std::max({middle.r, middle.g, middle.b}) - std::min({middle.r, middle.g, middle.b}), 0.3f) << "not a coloured board";
}

TEST_F(AdboardEndpoints, TheListNamesOneOfTheSixPicturesAndEachIsAPng) {
    // %7C is an escaped |, so the list of extensions is jpg|png. Board 7 is answered although
    // there are six pictures: the board number need not be a picture number.
    const Got list = Fetch("/random_file.php?folder=adboard_images/&extensions=jpg%7Cpng&board_id=7");
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(list.body.rfind("adboard_images/ad_", 0), 0u) << list.body;
    std::string path;
    // The path from the list must also pass the check on picture paths, not just start with the
    // right words.
    EXPECT_TRUE(AdboardPicturePath(list.body, path));
    for (int i = 1; i <= 6; ++i) {
        const Got png = Fetch("/adboard_images/ad_" + std::to_string(i) + ".png");
        ASSERT_EQ(png.status, 200) << i;
        // Decoding the body shows that it is a picture and not an error page sent with status 200.
        EXPECT_TRUE(DecodeDownloadedPicture(png.body)) << i;
    }
}

TEST_F(AdboardEndpoints, OtherFoldersExtensionsAndNumbersAreRefused) {
    struct Case { std::string query; long status; };
    // A wrong folder is answered with 404, a bad extension list or board number with 400. One bad
    // extension refuses the list even beside a good one. The board number must fit a signed 32-bit
    // integer: 4294967296 is 2^32 and is refused, while -2147483648 is the smallest such value and
    // is accepted.
    const Case cases[] = {
        {"folder=../&extensions=jpg%7Cpng&board_id=1", 404},
        {"folder=/etc/&extensions=jpg%7Cpng&board_id=1", 404},
        {"folder=adboard_images/../&extensions=png&board_id=1", 404},
        {"folder=adboard_images/&extensions=exe&board_id=1", 400},
        {"folder=adboard_images/&extensions=png%7Cexe&board_id=1", 400},
        {"folder=adboard_images/&extensions=&board_id=1", 400},
        {"folder=adboard_images/&extensions=png&board_id=x", 400},
        {"folder=adboard_images/&extensions=png&board_id=4294967296", 400},
        {"folder=adboard_images/&extensions=png&board_id=", 400},
        {"folder=adboard_images/&extensions=png&board_id=-2147483648", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(Fetch("/random_file.php?" + c.query).status, c.status) << c.query;
    for (const char* path : {"/adboard_images/../servers.json", "/adboard_images/ad_7.png", "/adboard_images/", "/servers.json",
                             "/devserver.sqlite"})
        EXPECT_EQ(Fetch(path).status, 404) << path;
}

} // namespace
