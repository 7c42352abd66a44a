// The stand-in's shared-replay page, through its router: the image it holds for a user id
// and crc, else 404; a name from the index that is not a plain file name is never opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devserver/RouterState.h"
#include "engine/AtomicFile.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/Router.h"

namespace {

// Calls get_replay.jsp straight through a Router, with no socket. SetUp registers the page, writes
// the files and stores index rows that point at them; Get then builds a request, and the tests
// compare the status and body.
class ReplayEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::RegisterReplayEndpoints(router, state.state);
        std::filesystem::create_directories(state.files.PathOf("replays"));
        // The length of 11 is given because the image holds a zero byte, at which a plain C string
        // would end after "IMAGE".
        ASSERT_TRUE(engine::AtomicFile::Write(state.files.PathOf("replays/r1.dat"), std::string_view("IMAGE\0BYTES", 11)));
        ASSERT_TRUE(engine::AtomicFile::Write(state.files.PathOf("secret.txt"), std::string_view("no")));
        // Three rows for one user: -5 names a file that is there, 7 names one outside the replays
        // folder that also exists, and 8 names one that does not. Row 7 thus gets its 404 for the
        // name, not for want of a file.
        ASSERT_TRUE(state.db.Write([&] {
            return devserver::PutSharedReplay(state.db, "u_#$_b", "-5", "r1.dat") &&
                   devserver::PutSharedReplay(state.db, "u_#$_b", "7", "../secret.txt") &&
                   devserver::PutSharedReplay(state.db, "u_#$_b", "8", "missing.dat");
        }));
    }
    // An empty argument leaves its field out of the form, so the same helper also covers requests
    // with a field missing.
    devserver::DevResponse Get(const std::string& user, const std::string& crc) {
        devserver::DevRequest request;
        request.method = "POST";
        request.path = devserver::kServerBase + "get_replay.jsp";
        if (!user.empty()) request.form.fields.emplace_back("userID", user);
        if (!crc.empty()) request.form.fields.emplace_back("crc", crc);
        return router.Handle(request);
    }

    RouterState state;
    devserver::Router router;
};

TEST_F(ReplayEndpointsTest, TheHeldImageElse404) {
    const auto found = Get("u_#$_b", "-5");
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, std::string("IMAGE\0BYTES", 11));
    // In order: an unknown crc, an unknown user, a name that leaves the folder, a file that is
    // gone, no user and no crc. All look alike to the caller.
    for (auto [user, crc] : {std::pair{"u_#$_b", "6"}, std::pair{"other", "-5"}, std::pair{"u_#$_b", "7"},
                             std::pair{"u_#$_b", "8"}, std::pair{"", "-5"}, std::pair{"u_#$_b", ""}}) {
        EXPECT_EQ(Get(user, crc).status, 404) << user << " " << crc;
    }
}

} // namespace
