/*
 * Registers two small scenes, each building one named object, and checks what single, additive and
 * asynchronous loads do to objects, events and the active scene. A load is requested first and
 * takes effect as frames run, so each test advances the clock before it looks for the objects by
 * name. Listener records the loaded event for as long as it is active.
 */
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

class Listener : public engine::Behaviour {
public:
    std::vector<std::string> loads;
    void OnActivated() override {
        // The callback captures this, so the subscription must not outlast the component. Holding
        // the token as a member lets OnDeactivated drop it.
        token = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene s, engine::LoadSceneMode m) {
            loads.push_back(s.name() + (m == engine::LoadSceneMode::Single ? "/single" : "/additive"));
        });
    }
    void OnDeactivated() override { token.Reset(); }
    engine::EventToken token;
};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SceneRegistry::Add("First", [] { engine::GameObject::Create("first object"); });
        engine::SceneRegistry::Add("Second", [] { engine::GameObject::Create("second object"); });
    }
};

TEST_F(SceneTest, SingleLoadDestroysSceneObjectsButKeepsKeptOnes) {
    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    // A Ref compares equal to null once its object is destroyed, where a raw pointer would simply
    // dangle.
    engine::Ref<engine::GameObject> first(engine::GameObject::Find("first object"));
    ASSERT_TRUE(first);
    auto* keeper = engine::GameObject::Create("keeper");
    auto* listener = keeper->AddComponent<Listener>();
    // Must come before the next single load, which would otherwise destroy the keeper and the
    // listener read at the end.
    engine::DontDestroyOnLoad(keeper);

    engine::SceneManager::LoadScene("Second");
    RunFrames(1);
    EXPECT_TRUE(first == nullptr);
    EXPECT_NE(engine::GameObject::Find("second object"), nullptr);
    EXPECT_NE(engine::GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    // The listener was added after "First" had loaded, so it has heard of one load only.
    EXPECT_EQ(listener->loads, std::vector<std::string>{"Second/single"});
}

TEST_F(SceneTest, LoadedEventReachesOnlyCurrentSubscribers) {
    auto* g = engine::GameObject::Create("keeper");
    engine::DontDestroyOnLoad(g);
    auto* listener = g->AddComponent<Listener>();
    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    // Disabling leads to OnDeactivated, which resets the token, so the load of "Second" goes
    // unheard although the object survives it.
    listener->SetEnabled(false);
    engine::SceneManager::LoadScene("Second");
    RunFrames(1);
    EXPECT_EQ(listener->loads, std::vector<std::string>{"First/single"});
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCompletesOnALaterFrame) {
    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    auto op = engine::SceneManager::LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load cannot finish. It stops at 0.9 with the old scene
    // still in place until activation is allowed.
    op->allowSceneActivation = false;
    int completions = 0;
    auto token = op->completed.Subscribe([&](engine::AsyncOperation*) { ++completions; });
    EXPECT_FALSE(op->isDone());
    RunFrames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_NE(engine::GameObject::Find("first object"), nullptr);
    op->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(op->isDone());
    // Exactly one: the five held frames must not have reported completion.
    EXPECT_EQ(completions, 1);
    EXPECT_NE(engine::GameObject::Find("second object"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("first object"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCanBeAwaitedByARoutine) {
    struct Loader : engine::Behaviour {
        bool done = false;
        engine::Routine Load() {
            co_await engine::WaitFor(engine::SceneManager::LoadSceneAsync("Second", engine::LoadSceneMode::Additive));
            done = true;
        }
    };
    auto* keeper = engine::GameObject::Create("loader");
    // The routine runs on this object and writes to its component, which the test reads
    // afterwards.
    engine::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    RunFrames(5);
    EXPECT_TRUE(loader->done);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheFirstScene) {
    engine::SceneManager::LoadScene("First");
    RunFrames(1);
    engine::SceneManager::LoadScene("Second", engine::LoadSceneMode::Additive);
    RunFrames(1);
    EXPECT_NE(engine::GameObject::Find("first object"), nullptr);
    EXPECT_NE(engine::GameObject::Find("second object"), nullptr);
    // An additive load adds to the count of scenes but does not change which one is active.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
}

TEST_F(SceneTest, UnknownSceneLogsAnError) {
    engine::SceneManager::LoadScene("Nowhere");
    RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

} // namespace
