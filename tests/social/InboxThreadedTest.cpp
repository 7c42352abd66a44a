#include "social/InboxFixture.h"

// The client takes frames from the socket's thread while the server floods; it is destroyed
// in the middle. Frames are handled in order, nothing runs after, no secret is logged.
TEST_F(InboxFixture, DestroyedWhileTheServerFloods) {
    InboxManager::PushToken = "SECRET-PUSH";
    LoggedIn();
    ws.SendText(R"(IMWelcome:{"time":"1"})");
    for (int i = 0; i < 2000; ++i)
        ws.SendText(R"(IMInvitation:{"senderId":"s)" + std::to_string(i) + R"(","roomId":"r","roomPassword":"SECRET-ROOM"})");
    std::vector<int> order;
    auto token = engine::Logger::AddSink([&](const engine::LogEntry& e) {
        const std::string prefix = R"(WS OnMessage: IMInvitation:{"senderId":"s)";
        if (e.message.rfind(prefix, 0) == 0) order.push_back(std::stoi(e.message.substr(prefix.size())));
    });
    ASSERT_TRUE(Pump([&] { return order.size() >= 50; })) << order.size() << " frames handled";
    engine::DestroyImmediate(inbox->gameObject());
    inbox = nullptr;
    const std::size_t handled = order.size();
    for (int i = 0; i < 20; ++i) RunFrames(1, 0.0);
    EXPECT_EQ(order.size(), handled);
    for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], static_cast<int>(i));
    token.Reset();
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find(kToken), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("SECRET-PUSH"), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find("SECRET-ROOM"), std::string::npos) << e.message;
    }
}
