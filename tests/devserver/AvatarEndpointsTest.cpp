// The stand-in's avatar pages: the game's own upload stored per player, the pictures it
// refuses, the player-information address and the picture page by size.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "StandInStart.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "profile/AvatarManager.h"
#include "profile/ProfileEngineFixture.h"
#include "tools/devserver/AvatarTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/PlayerTables.h"

namespace {

// The status from the first line and what follows the blank line; the headers are dropped.
struct Reply {
    int status = 0;
    std::string body;
};

// One request on its own connection; none when the reply does not come whole.
std::optional<Reply> Send(int port, const std::string& head, const std::string& body) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    // Ten seconds without data make recv fail, so a silent server cannot hang the test.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::optional<Reply> reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // The head must end with a line break, since Host is appended straight to it. Connection:
        // close makes the server end the connection, which is how the loop below learns that the
        // reply is over.
        const std::string request = head + "Host: 127.0.0.1:" + std::to_string(port) +
                                    "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string text;
        char buffer[16384];
        // Stops at 0, when the server has closed, and at -1, on an error or timeout; what has
        // arrived by then is judged below.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = text.find("\r\n\r\n");
        // "HTTP/1.1 " is nine characters, so the status is the three from position 9, as in
        // "HTTP/1.1 404 Not Found". The body starts after the four characters of the blank line.
        if (text.rfind("HTTP/1.1 ", 0) == 0 && end != std::string::npos) reply = Reply{std::stoi(text.substr(9, 3)), text.substr(end + 4)};
    }
    ::close(fd);
    return reply;
}

// Builds a form body around the boundary B0und, the same one that Post names in its header; the
// two must change together. Without an image the part is left out altogether, which is how a
// missing field is tested.
std::string Multipart(const std::vector<std::pair<std::string, std::string>>& fields, const std::optional<std::string>& image) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--B0und\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    // The name and type say JPEG whatever the bytes are, so a PNG sent this way is accepted for
    // its content.
    if (image)
        body += "--B0und\r\nContent-Disposition: form-data; name=\"image\"; filename=\"avatar.jpg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n" + *image + "\r\n";
    return body + "--B0und--\r\n";
}

// One colour over the whole picture, fully opaque, so any pixel can be checked after scaling.
engine::Picture Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::Picture p;
    p.width = w;
    p.height = h;
    // The cast comes first so that the product is computed in size_t.
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    }
    return p;
}

// Copies by length, so zero bytes inside the picture are kept.
std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

class AvatarEndpointsTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        StartStandIn();
    }
    void TearDown() override {
        if (stand) stand->Stop();
        ProfileEngineFixture::TearDown();
    }
    // Kept apart from SetUp so that a test can stop the server and start another over the same
    // data folder.
    void StartStandIn() {
        stand = StartStandInAt(InData("devserver"), InData("servers.json"));
        ASSERT_TRUE(stand);
    }
    std::optional<Reply> Post(const std::string& page, const std::string& body) {
        return Send(stand->port(), "POST /Brimhalt/" + page + " HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=B0und\r\n", body);
    }
    std::optional<Reply> Get(const std::string& pathAndQuery) {
        return Send(stand->port(), "GET " + pathAndQuery + " HTTP/1.1\r\n", "");
    }
    // Returns the reply's error text, which is empty when the picture was taken.
    std::string Upload(const std::string& player, const std::string& image) {
        auto reply = Post("post_avatar.jsp", Multipart({{"userID", player}, {"accessToken", "t"}, {"bundle", "b"}}, image));
        if (!reply) return "<no reply>";
        return nlohmann::json::parse(reply->body, nullptr, false).value("error", "<no error field>");
    }
    // The player's avatar address from the player-information page.
    std::string AvatarUrl(const std::string& player) {
        // The id goes in unescaped, so an id with & in it would be split into two fields.
        const std::string form = "myID=me&bundle=b&userID=" + player;
        auto reply = Send(stand->port(), "POST /Brimhalt/get_player_info.jsp HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n", form);
        if (!reply) return "<no reply>";
        return nlohmann::json::parse(reply->body, nullptr, false).value("avatar_url", "<none>");
    }
    // The picture page's answer for an address and a size suffix.
    std::optional<engine::Picture> Picture(const std::string& url, const std::string& size, int* status = nullptr) {
        const std::string path = url.substr(url.find("/Brimhalt/"));
        auto reply = Get(path + size);
        // 0 stands for no reply at all, apart from any real HTTP status.
        if (status) *status = reply ? reply->status : 0;
        if (!reply || reply->status != 200) return std::nullopt;
        return engine::ImageCodec::Decode(reply->body, 1u << 20);
    }
    // Names the files found, for the message of a failed count.
    static std::string Files(const std::filesystem::path& dir) {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names += e.path().filename().string() + " ";
        return names;
    }

    std::unique_ptr<devserver::DevServer> stand;
};

// Uploads through AvatarManager, asks the player-information page for the address, then fetches
// the picture at each size.
TEST_F(AvatarEndpointsTest, TheGamesUploadIsStoredAndServedAtEachSize) {
    // The game's own post: the player's picture as JPEG with the four fields.
    auto picture = std::make_shared<engine::Texture2D>(40, 30);
    picture->SetPixels(std::vector<engine::Color>(40 * 30, engine::Color(0.9f, 0.2f, 0.1f, 1.0f)));
    // Empty until the callback has run, which is what the wait below looks for.
    std::optional<AvatarManager::CallBacks> result;
    AvatarManager::UploadImage(picture, [&](AvatarManager::CallBacks r) { result = r; });
    ASSERT_TRUE(Until([&] { return result.has_value(); }));
    EXPECT_EQ(*result, AvatarManager::CallBacks::UploadSuccess);

    const std::string url = AvatarUrl(userId + "_#$_com.tavrosk.brimhalt");
    ASSERT_EQ(url.rfind("http://127.0.0.1:" + std::to_string(stand->port()) + "/Brimhalt/avatar.jsp?id=", 0), 0u) << url;
    EXPECT_EQ(url.find(userId), std::string::npos) << "the id never shows in the address";
    // The upload was 40 x 30, yet each size comes back square.
    for (int side : {32, 64, 128}) {
        auto served = Picture(url, "&size=" + std::to_string(side));
        ASSERT_TRUE(served) << side;
        EXPECT_EQ(served->width, side);
        EXPECT_EQ(served->height, side);
        // Red was 0.9, about 230 of 255, and blue 0.1, about 26; the wide bounds leave room for
        // JPEG loss and scaling.
        EXPECT_GT(served->rgba[0], 180) << "the uploaded red";
        EXPECT_LT(served->rgba[2], 80);
    }
    // Another size, no size, an unknown digest, a path for an id.
    for (const std::string& query : {url + "&size=48", url + "&size=", "http://h/Brimhalt/avatar.jsp?id=" + std::string(64, '0') + "&size=32",
                                     std::string("http://h/Brimhalt/avatar.jsp?id=../devserver.sqlite&size=32")}) {
        int status = 0;
        // The size suffix is empty because each address already carries its own size.
        EXPECT_FALSE(Picture(query, "", &status)) << query;
        EXPECT_EQ(status, 404) << query;
    }
}

TEST_F(AvatarEndpointsTest, PicturesAndFormsThatAreNotAnAvatarAreRefused) {
    const std::string jpeg = Bytes(engine::ImageCodec::EncodeJPG(Solid(8, 8, 10, 200, 10), 75));
    // what names the case in failure messages; an image of nullopt sends a form without that part.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> fields;
        std::optional<std::string> image;
        const char* error;
    };
    const std::vector<std::pair<std::string, std::string>> good = {{"userID", "p1"}, {"accessToken", "t"}, {"bundle", "b"}};
    // Each case spoils one thing in an otherwise good form. Bytes that are no picture and a
    // picture one pixel too wide get different errors, and an empty token is reported differently
    // from a missing field.
    const Case cases[] = {
        {"no picture bytes", good, std::string("not a picture at all"), "the image is not a JPEG or PNG picture within 1024 x 1024"},
        {"over 1024 wide", good, Bytes(engine::ImageCodec::EncodePNG(Solid(1025, 4, 1, 2, 3))), "the image is larger than 1024 x 1024"},
        {"no token", {{"userID", "p1"}, {"accessToken", ""}, {"bundle", "b"}}, jpeg, "no token"},
        {"no bundle", {{"userID", "p1"}, {"accessToken", "t"}}, jpeg, "missing field bundle"},
        {"no image", good, std::nullopt, "missing field image"},
    };
    for (const Case& c : cases) {
        auto reply = Post("post_avatar.jsp", Multipart(c.fields, c.image));
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(nlohmann::json::parse(reply->body, nullptr, false).value("error", ""), c.error) << c.what;
    }
    // Asked after the refusals and before the upload below, which uses the same player and would
    // give it an address.
    EXPECT_EQ(AvatarUrl("p1"), "<none>") << "nothing was stored (and p1 has no name)";
    // A PNG at the limit is taken.
    EXPECT_EQ(Upload("p1", Bytes(engine::ImageCodec::EncodePNG(Solid(1024, 2, 1, 2, 3)))), "");
}

// Stores pictures for two players, then checks their files on disk and that the addresses and
// pictures outlive the server.
TEST_F(AvatarEndpointsTest, PlayersKeepTheirOwnFilesAcrossARestart) {
    const std::string green = Bytes(engine::ImageCodec::EncodePNG(Solid(16, 16, 0, 255, 0)));
    const std::string blue = Bytes(engine::ImageCodec::EncodeJPG(Solid(16, 16, 0, 0, 255), 90));
    // Ids with path characters are only names: their files are digests in one folder.
    EXPECT_EQ(Upload("../evil/a_#$_b", green), "");
    EXPECT_EQ(Upload("x/y", blue), "");
    const auto folder = InData("devserver/avatars");
    // Two players must give exactly two files; a shared or stray file would change the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}), 2) << Files(folder);
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(devserver::IsAvatarDigest(e.path().stem().string())) << e.path();
    // This is where ../evil would lead from the devserver folder if the id were used as a path.
    EXPECT_FALSE(std::filesystem::exists(InData("evil")));
    const std::string first = AvatarUrl("../evil/a"), second = AvatarUrl("x/y");
    EXPECT_NE(first, second);

    // The first server is stopped before another is started over the same files.
    stand->Stop();
    StartStandIn();
    const std::string restarted = AvatarUrl("../evil/a");
    // Compared from id= on, since the part before it holds the port, which may differ after a
    // restart.
    EXPECT_EQ(restarted.substr(restarted.find("id=")), first.substr(first.find("id=")));
    auto g = Picture(restarted, "&size=32");
    auto b = Picture(AvatarUrl("x/y"), "&size=32");
    // Checked before the pictures are used, as either may be empty.
    ASSERT_TRUE(g && b);
    // Green and blue were uploaded by different players, so a mix-up of their files would fail
    // these checks; the bounds leave room for lossy encoding.
    EXPECT_GT(g->rgba[1], 200);
    EXPECT_LT(g->rgba[2], 40);
    EXPECT_GT(b->rgba[2], 200);
    EXPECT_LT(b->rgba[1], 40);
}

} // namespace
