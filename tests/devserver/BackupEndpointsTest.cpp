// The stand-in's customisation backup pages, through its router.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "devserver/RouterState.h"
#include "tools/devserver/Router.h"

namespace {

using devserver::DevRequest;

// Drives the backup save and get pages by handing requests straight to the router, with no socket
// between. Post sends a form to a page under kStoreDataBase and parses the answer, and Fields
// builds the form. What was stored is judged by reading it back through get.jsp.
class BackupEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override { devserver::RegisterBackupEndpoints(router, state.state); }

    nlohmann::ordered_json Post(const std::string& page, devserver::Form form) {
        DevRequest request;
        request.method = "POST";
        request.path = devserver::kStoreDataBase + page;
        request.form = std::move(form);
        // Parsed without exceptions. The ordered type keeps the keys as the body has them, which
        // the dump comparisons rely on.
        return nlohmann::ordered_json::parse(router.Handle(request).body, nullptr, false);
    }
    static devserver::Form Fields(const std::string& user, const std::string& data = "") {
        devserver::Form form;
        form.fields = {{"userID", user}, {"token", "t"}, {"version", "0"}, {"bundle", "b"}, {"store", "Decals"}};
        // Empty data leaves the field out altogether, which is how the missing field case is made.
        if (!data.empty()) form.fields.emplace_back("data", data);
        return form;
    }

    RouterState state;
    devserver::Router router;
};

TEST_F(BackupEndpointsTest, SavedPairsComeBackPerPlayer) {
    EXPECT_EQ(Post("save.jsp", Fields("p1", R"({"a_projector": "1", "b_projector": "2"})"))["Error"], "");
    EXPECT_EQ(Post("save.jsp", Fields("p1", R"({"a_projector": "3"})"))["Error"], "");
    EXPECT_EQ(Post("save.jsp", Fields("p2", R"({"c_projector": "9"})"))["Error"], "");
    const auto mine = Post("get.jsp", Fields("p1"));
    EXPECT_EQ(mine["Error"], "");
    // Saves merge key by key: a_projector goes from 1 to 3, b_projector keeps its 2, and p2's pair
    // stays out.
    EXPECT_EQ(mine["Data"].dump(), R"({"a_projector":"3","b_projector":"2"})");
    EXPECT_EQ(Post("get.jsp", Fields("p3"))["Data"].dump(), "{}");
}

TEST_F(BackupEndpointsTest, BadRequestsAreRefused) {
    auto noToken = Fields("p1", R"({"a_projector": "1"})");
    // Index 1 is the token, by the order in which Fields lists the pairs.
    noToken.fields[1].second = "";
    EXPECT_EQ(Post("save.jsp", noToken)["Error"], "no token");
    EXPECT_EQ(Post("save.jsp", Fields("p1"))["Error"], "missing field data");
    EXPECT_EQ(Post("save.jsp", Fields("p1", "[1]"))["Error"], "data is not a JSON object");
    EXPECT_EQ(Post("save.jsp", Fields("p1", R"({"a_projector": 5})"))["Error"], "the value of a_projector is not a text");
    // None of the refused saves above may leave a pair behind.
    EXPECT_EQ(Post("get.jsp", Fields("p1"))["Data"].dump(), "{}");
}

} // namespace
