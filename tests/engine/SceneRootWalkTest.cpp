// A component destroying another root at once while the engine walks a scene's roots:
// on activating a loaded scene, on unloading it, and on shutting the engine down.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

// Selects the lifecycle call in which a Destroyer acts, and so which of the engine's walks is
// disturbed.
enum class Hook { Create, Activated, Destroyed };

// The list lives outside the components so that it can still be read after they are destroyed. It
// lasts for the whole process, which is why SetUp clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public engine::Behaviour {
protected:
    void OnActivated() override { Events().push_back("activated " + gameObject()->name()); }
    void OnDestroyed() override { Events().push_back("destroyed " + gameObject()->name()); }
};

class Destroyer : public engine::Behaviour {
public:
    Hook hook = Hook::Create;
    engine::Ref<engine::GameObject> victim;

protected:
    void OnCreate() override { Fire(Hook::Create); }
    void OnActivated() override { Fire(Hook::Activated); }
    void OnDestroyed() override { Fire(Hook::Destroyed); }

private:
    void Fire(Hook when) {
        // The Ref tests false once its object is gone, so a victim that is already destroyed is
        // left alone. The victim goes within this call, while the engine is still in the middle of
        // its walk.
        if (when == hook && victim) engine::DestroyImmediate(victim.get());
    }
};

class SceneRootWalkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Events().clear();
        engine::SceneRegistry::Add("Other", [] {});
    }
    // Roots in order: "killer" (destroys "victim" at once on hook), "victim", "after".
    void AddScene(Hook hook) {
        engine::SceneRegistry::Add("Walk", [hook] {
            auto* destroyer = engine::GameObject::Create("killer")->AddComponent<Destroyer>();
            // Hook and victim are set after AddComponent, so the Create case relies on OnCreate
            // running only once the builder has filled them in.
            destroyer->hook = hook;
            destroyer->victim = engine::GameObject::Create("victim");
            destroyer->victim->AddComponent<Recorder>();
            engine::GameObject::Create("after")->AddComponent<Recorder>();
        });
        engine::SceneManager::LoadScene("Walk");
        // The requested load is carried out during this frame.
        RunFrames(1);
    }
    static int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : Events()) n += e == event;
        return n;
    }
};

TEST_F(SceneRootWalkTest, ActivationGoesOnPastARootDestroyedAtOnce) {
    for (Hook hook : {Hook::Create, Hook::Activated}) {
        // The second pass replaces the first scene, whose "destroyed" entries land after this
        // clear. Only "activated" entries are counted here, so they do no harm.
        Events().clear();
        AddScene(hook);
        EXPECT_EQ(engine::GameObject::Find("victim"), nullptr);
        EXPECT_NE(engine::GameObject::Find("killer"), nullptr);
        EXPECT_NE(engine::GameObject::Find("after"), nullptr);
        EXPECT_EQ(Count("activated victim"), 0);
        EXPECT_EQ(Count("activated after"), 1);
        // Three roots were made and the victim is gone.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 2);
    }
}

TEST_F(SceneRootWalkTest, UnloadDestroysEveryRootOnceWhenOneDestroysAnotherAtOnce) {
    AddScene(Hook::Destroyed);
    engine::SceneManager::LoadScene("Other");
    RunFrames(1);
    // The killer takes the victim out before the walk reaches it. A count of one each shows that
    // the victim is not destroyed again and that "after" is not skipped.
    EXPECT_EQ(Count("destroyed victim"), 1);
    EXPECT_EQ(Count("destroyed after"), 1);
    EXPECT_EQ(engine::GameObject::Find("after"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Other");
}

TEST_F(SceneRootWalkTest, ShutdownDestroysEveryRootOnceWhenOneDestroysAnotherAtOnce) {
    AddScene(Hook::Destroyed);
    // Here the walk happens inside the call, with no frame run, and the counts are read from the
    // list that outlives the objects.
    engine::Engine::Shutdown();
    EXPECT_EQ(Count("destroyed victim"), 1);
    EXPECT_EQ(Count("destroyed after"), 1);
}

} // namespace
