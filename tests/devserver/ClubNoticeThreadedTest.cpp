// Join requests posted from several threads reach the owner's inbox connection: the HTTP
// thread queues each notice after its commit and the inbox's thread sends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "HttpPost.h"
#include "InboxPeer.h"

#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace {

// Eight threads ask to join one private club at the same time while its owner holds an inbox
// connection, and each request must bring one notice. The order matters: the owner is welcomed
// before the first post, and the posting threads are joined before the notices are waited for and
// counted.
TEST(ClubNoticeThreaded, EveryCommittedRequestReachesTheOwner) {
    TempDir dir;
    devserver::DevServerOptions options;
    options.dataDir = dir.File("devserver");
    options.imPort = 0;
    std::filesystem::create_directories(options.dataDir);
    devserver::DevServer stand(options);
    std::string error;
    ASSERT_TRUE(stand.Start(error)) << error;
    const auto created = HttpPost(stand.port(), "/BrimhaltIAP/club_create.jsp",
                                  FormEncode({{"userID", "owner"}, {"accessToken", "t"}, {"name", "Owls"},
                                              {"isPublic", "False"}, {"bundle", "b"}}));
    ASSERT_TRUE(created && created->status == 200);
    RawPeer owner(stand.imPort(), "owner", "Owner");
    ASSERT_TRUE(owner.WaitFor("IMWelcome"));

    constexpr int kPlayers = 8;
    std::vector<std::thread> posters;
    for (int i = 0; i < kPlayers; ++i)
        posters.emplace_back([&, i] {
            // The club is private and the password empty, so this files a request. The index is
            // captured by value because the loop moves on while the thread runs.
            const auto reply = HttpPost(stand.port(), "/BrimhaltIAP/club_join.jsp",
                                        FormEncode({{"userID", "p" + std::to_string(i)}, {"accessToken", "t"},
                                                    {"club", "Owls"}, {"password", ""}, {"bundle", "b"}}));
            EXPECT_TRUE(reply && reply->body.find("was sent") != std::string::npos);
        });
    for (auto& t : posters) t.join();
    EXPECT_TRUE(owner.WaitFor("IMClubJoinRequests", kPlayers));
    // An exact count, so a notice sent twice fails as well as a lost one.
    EXPECT_EQ(owner.CountOf("IMClubJoinRequests"), kPlayers);
    stand.Stop();
}

} // namespace
