// The scene progress bar: one message per frame of a background load to its listener.
#include <gtest/gtest.h>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UILabel.h"
#include "startup/SceneProgressBar.h"
#include "support/EngineFixture.h"

namespace {

// Keeps a listener alive across the scene change, so that its count can still be read once the
// target scene has replaced the start scene.
class SceneProgress : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SceneRegistry::Add("ProgressTarget", [] { engine::GameObject::Create("TargetMarker"); });
        engine::SceneRegistry::Add("ProgressStart", [] {});
        engine::SceneManager::LoadScene("ProgressStart");
        // LoadScene only queues the load. It is carried out here so that the objects made below
        // belong to the start scene and are not lost to the pending change.
        engine::SceneManager::ProcessPendingLoads();
        auto* listenerGo = engine::GameObject::Create("LoadingLabel");
        engine::DontDestroyOnLoad(listenerGo);   // kept to count after the load
        listenerGo->AddComponent<engine::UILabel>()->SetText("Loading");
        listener = listenerGo->AddComponent<SceneLoadingLabel>();
    }
    SceneProgressBar* Bar(const std::string& scene, bool forward) {
        auto* go = engine::GameObject::Create("ProgressBar");
        // The object stays inactive until its fields are filled, so the bar starts with the scene
        // name and listener already set.
        go->SetActive(false);
        auto* bar = go->AddComponent<SceneProgressBar>();
        bar->loadScene = scene;
        if (forward) bar->forwardProgress = listener->gameObject();
        go->SetActive(true);
        return bar;
    }
    static bool Loaded() { return engine::SceneManager::GetActiveScene().name() == "ProgressTarget"; }

    SceneLoadingLabel* listener = nullptr;
};

TEST_F(SceneProgress, OneMessagePerFrameOfAHeldLoadAndNoneAfterIt) {
    // Nothing here assigns the label: the component finds the UILabel by itself, which is why that
    // one is added first in SetUp.
    EXPECT_NE(listener->label.get(), nullptr);
    auto* bar = Bar("ProgressTarget", true);
    RunFrames(1);
    ASSERT_NE(bar->loadingAsync, nullptr);
    EXPECT_GE(listener->updateCount, 1) << "the first message goes out in the frame the load starts";
    const int first = listener->updateCount;
    // Take a copy of the operation while the bar exists. The bar is not kept across loads, so it
    // goes with the start scene and must not be used after activation.
    auto load = bar->loadingAsync;
    // Holding back activation keeps the load unfinished for as long as the test needs, so five
    // frames must add exactly five messages.
    load->allowSceneActivation = false;
    RunFrames(5);
    EXPECT_EQ(listener->updateCount, first + 5) << "one a frame while the load is held";
    EXPECT_FALSE(Loaded());
    load->allowSceneActivation = true;
    RunFrames(3);
    EXPECT_TRUE(Loaded());
    const int atEnd = listener->updateCount;
    RunFrames(3);
    EXPECT_EQ(listener->updateCount, atEnd);
    EXPECT_EQ(listener->gameObject()->GetComponent<engine::UILabel>()->text(), "Loading") << "the label is left as it is";
}

TEST_F(SceneProgress, WithoutAListenerTheSceneStillLoads) {
    Bar("ProgressTarget", false);
    RunFrames(6);
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(listener->updateCount, 0);
}

TEST_F(SceneProgress, ALoadThatEndsBeforeTheFirstCheckSendsNothing) {
    // An unknown scene never starts: the scene manager logs it and the routine ends at once.
    Bar("NoSuchScene", true);
    RunFrames(3);
    EXPECT_EQ(listener->updateCount, 0);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

} // namespace
