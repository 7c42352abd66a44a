/*
 * Drives a probe that asks an IPv4 page and, when that fails, an IPv6 page, both served by a
 * loopback server. An IPv4 answer ends the probe, an IPv6 answer switches the base addresses in
 * ConfigFile, and with neither the probe pauses for three game seconds and starts over. Network
 * time and game time are kept apart: SettleAt waits for replies without advancing the game clock,
 * and RunGameSeconds then moves the pause along.
 */
#include <string>

#include "core/ConfigFile.h"
#include "core/IPv6Checker.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "WebClientFixture.h"

namespace {

const char* kIp4 = "/ZantharDrift/ip4_test.jsp";
const char* kIp6 = "/ZantharDrift/ip6_test.jsp";

class IPv6CheckerTest : public WebClientFixture {
protected:
    void StartProbe() {
        engine::GameObject::Create("probe")->AddComponent<IPv6Checker>();
        RunFrames(1, 0.0);   // its first frame starts the probe
    }
    // Frames without game time until the server has seen n requests to path and every request
    // sent so far has come back to the main thread.
    bool SettleAt(const char* path, int n) {
        // Both conditions are needed. The server counts a request before its reply is back, and a
        // pending count of 0 also holds before the request has been sent.
        return Until([&] { return server.Count(path) >= n && engine::WebRequest::pendingCount() == 0; });
    }
};

TEST_F(IPv6CheckerTest, IPv4AnsweringEndsAfterOneRequest) {
    server.On(kIp4, LoopbackReply::Ok("ok", "text/plain"));
    server.On(kIp6, LoopbackReply::Ok("ok", "text/plain"));
    const std::string before = ConfigFile::SERVER_URL();
    StartProbe();
    ASSERT_TRUE(SettleAt(kIp4, 1));
    RunFrames(2, 0.0);
    // Ten seconds is well past the three-second pause, so a repeated probe would show up in the
    // total count below.
    RunGameSeconds(10);
    EXPECT_TRUE(log.Contains("Is not IPv6 only"));
    EXPECT_FALSE(IPv6Checker::IsIP6Only);
    EXPECT_EQ(server.Count(), 1);
    EXPECT_EQ(ConfigFile::SERVER_URL(), before);
}

TEST_F(IPv6CheckerTest, OnlyIPv6AnsweringSwitchesEveryBaseAddress) {
    // Both families on loopback, told apart by their host text.
    nlohmann::json settings = nlohmann::json::parse(ServerSettingsFor(server.host()));
    // The rfind call with position 0 tests for a prefix. Only the ip6_ hosts are replaced, so the
    // two address families differ in text but reach the same server.
    for (auto& [key, value] : settings["hosts"].items())
        if (key.rfind("ip6_", 0) == 0) value = "localhost:" + std::to_string(server.port());
    ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));

    server.On(kIp4, LoopbackReply::Status(503));
    // An empty body with a success status is enough to count as an answer.
    server.On(kIp6, LoopbackReply::Ok("", "text/plain"));
    // Ties a getter to the names of the two settings fields it should return before and after the
    // switch.
    struct Pair {
        std::string (*read)();
        const char* ip4;
        const char* ip6;
    } addresses[] = {
        {&ConfigFile::SERVER_URL, "server_url", "ip6_server_url"},
        {&ConfigFile::InAppVerificationServer, "inAppVerificationServer", "ip6_inAppVerificationServer"},
        {&ConfigFile::IM_URL, "im_url", "ip6_im_url"},
        {&ConfigFile::IM_DOMAIN, "im_domain", "ip6_im_domain"},
        {&ConfigFile::STORE_SERVER, "storeServer", "ip6_storeServer"},
        {&ConfigFile::InformationServer, "informationServer", "ip6_informationServer"},
        {&ConfigFile::REVIEW_DOMAIN, "review_domain", "ip6_review_domain"},
        {&ConfigFile::REVIEW_SERVER_URL, "review_server_url", "ip6_review_server_url"},
        {&ConfigFile::SEARCH_DOMAIN, "search_domain", "ip6_search_domain"},
        {&ConfigFile::Ad_URL, "ad_url", "ip6_ad_url"},
        {&ConfigFile::AD_PRIORITY_URL, "ad_priority_url", "ip6_ad_priority_url"},
        {&ConfigFile::PHOTON_DOMAIN, "photon_domain", "ip6_photon_domain"},
    };
    for (auto& a : addresses) {
        EXPECT_EQ(a.read(), ConfigFile::Field(a.ip4)) << a.ip4;
        // If the two fields were equal, the comparison after the probe would pass even without a
        // switch.
        EXPECT_NE(ConfigFile::Field(a.ip4), ConfigFile::Field(a.ip6)) << a.ip4;
    }

    StartProbe();
    ASSERT_TRUE(SettleAt(kIp6, 1));
    RunFrames(2, 0.0);
    EXPECT_TRUE(IPv6Checker::IsIP6Only);
    EXPECT_TRUE(log.Contains("Is IPv6 only"));
    for (auto& a : addresses) EXPECT_EQ(a.read(), ConfigFile::Field(a.ip6)) << a.ip6;
    EXPECT_EQ(server.Count(kIp4), 1);
    EXPECT_EQ(server.Count(kIp6), 1);
}

TEST_F(IPv6CheckerTest, NothingAnsweringAlternatesThePagesEveryThreeSeconds) {
    server.On(kIp4, LoopbackReply::Status(500));
    // A server error and a dropped connection both count as no answer, so the probe goes on.
    server.On(kIp6, LoopbackReply::Dropped());
    const std::string before = ConfigFile::SERVER_URL();
    StartProbe();
    // A round waits until the IPv6 page has been asked, then checks that nothing is sent at 2.9
    // seconds and that the IPv4 page is asked again at 3.1.
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(SettleAt(kIp6, round)) << round;
        RunFrames(1, 0.0);     // the routine sees the failure and starts its pause
        EXPECT_EQ(server.Count(kIp4), round);
        RunGameSeconds(2.9);
        EXPECT_EQ(engine::WebRequest::pendingCount(), 0) << "no request during the pause";
        EXPECT_EQ(server.Count(kIp4), round);
        RunGameSeconds(0.2);
        ASSERT_TRUE(SettleAt(kIp4, round + 1)) << round;
    }
    auto seen = server.Requests();
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].path, i % 2 == 0 ? kIp4 : kIp6) << i;
    EXPECT_FALSE(IPv6Checker::IsIP6Only);
    EXPECT_EQ(ConfigFile::SERVER_URL(), before);
    // Both verdicts in the log contain this text, so its absence shows that neither was reached.
    EXPECT_FALSE(log.Contains("IPv6 only"));
}

} // namespace
