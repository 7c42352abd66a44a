/*
 * Exercises two ways of calling code indirectly: messages sent to game objects by name, and typed
 * events with subscription tokens. A small behaviour registers its handlers by name and records
 * each call as text, so the tests can check who was reached, in what order and with which
 * argument. Delivery errors are read from the fixture's log.
 */
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> got;
    Receiver() {
        // The name is bound to a member function here, and the handler's parameter type decides
        // which arguments the message accepts.
        RegisterMessage("OnSelectItem", &Receiver::OnSelectItem);
        RegisterMessage("Ping", &Receiver::Ping);
        RegisterMessage("Score", &Receiver::Score);
    }
    void OnSelectItem(std::string item) { got.push_back("select " + item); }
    void Ping() { got.push_back("ping"); }
    // std::to_string prints six decimals, hence "score 2.500000" in the expected list.
    void Score(float v) { got.push_back("score " + std::to_string(v)); }
};

using MessageTest = EngineFixture;

TEST_F(MessageTest, ArgumentReachesHandlerWithItsType) {
    auto* r = engine::GameObject::Create("r")->AddComponent<Receiver>();
    r->gameObject()->SendMessage("OnSelectItem", std::string("car7"));
    // A string literal must reach the std::string handler just like the std::string above.
    r->gameObject()->SendMessage("OnSelectItem", "literal");
    r->gameObject()->SendMessage("Score", 2.5f);
    r->gameObject()->SendMessage("Ping");
    EXPECT_EQ(r->got, (std::vector<std::string>{"select car7", "select literal", "score 2.500000", "ping"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MessageTest, MissingRequiredReceiverLogsOptionalIsSilent) {
    auto* g = engine::GameObject::Create("nobody");
    g->SendMessage("Nothing", engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    g->SendMessage("Nothing", engine::SendMessageOptions::RequireReceiver);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Nothing"));
}

TEST_F(MessageTest, WrongArgumentTypeIsLoggedNotCalled) {
    auto* r = engine::GameObject::Create("r")->AddComponent<Receiver>();
    r->gameObject()->SendMessage("OnSelectItem", 42);
    EXPECT_TRUE(r->got.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(MessageTest, BroadcastReachesActiveChildrenUpwardsReachesParents) {
    auto* parent = engine::GameObject::Create("p")->AddComponent<Receiver>();
    auto* child = engine::GameObject::Create("c")->AddComponent<Receiver>();
    auto* hidden = engine::GameObject::Create("h")->AddComponent<Receiver>();
    child->transform()->SetParent(parent->transform());
    hidden->transform()->SetParent(parent->transform());
    // Deactivated after being parented, so it is a child that the broadcast has to skip.
    hidden->gameObject()->SetActive(false);
    parent->gameObject()->BroadcastMessage("Ping");
    EXPECT_EQ(parent->got.size(), 1u);
    EXPECT_EQ(child->got.size(), 1u);
    EXPECT_TRUE(hidden->got.empty());
    // Value{} is an empty argument, which suits a handler without parameters. The walk starts at
    // the child itself, so both counts go from 1 to 2.
    child->gameObject()->SendMessageUpwards("Ping", engine::Value{});
    EXPECT_EQ(parent->got.size(), 2u);
    EXPECT_EQ(child->got.size(), 2u);
}

TEST_F(MessageTest, DisabledBehaviourStillReceives) {
    auto* r = engine::GameObject::Create("r")->AddComponent<Receiver>();
    r->SetEnabled(false);
    r->gameObject()->SendMessage("Ping");
    EXPECT_EQ(r->got.size(), 1u);
}

TEST(EventTest, TokenUnsubscribesAndRaiseIsSafeWhileHandlersChange) {
    engine::Event<int> ev;
    int a = 0, b = 0;
    // Declared before the first handler, which captures it by reference and resets it once it has
    // been filled below.
    engine::EventToken tb;
    auto ta = ev.Subscribe([&](int v) {
        a += v;
        tb.Reset();   // removes b during the raise
    });
    tb = ev.Subscribe([&](int v) { b += v; });
    engine::EventToken late;
    auto tc = ev.Subscribe([&](int) { late = ev.Subscribe([&](int v) { a += 100 * v; }); });
    // The first handler adds 1 and removes the second before its turn, so b stays 0. The third
    // subscribes late, which must not run in the same raise, or a would be 101 already.
    ev.Raise(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    ta.Reset();
    // Without this reset the next raise would subscribe once more. With just late remaining, a
    // becomes 1 + 100 = 101.
    tc.Reset();
    ev.Raise(1);
    EXPECT_EQ(a, 101);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

} // namespace
