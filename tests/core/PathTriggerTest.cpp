/*
 * Covers the name registry behind PathTrigger: a trigger registers its nodes when its object
 * becomes active, and GetPath later finds them by name. The registry is shared by the whole class,
 * so the fixture resets it before and after each test. Debug::Enable is switched on because the
 * tests read messages from the captured log.
 */
#include "core/Debug.h"
#include "core/PathTrigger.h"
#include "support/EngineFixture.h"

namespace {

class PathTriggerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PathTrigger::ResetForTests();
        Debug::Enable = true;
    }
    void TearDown() override {
        Debug::Enable = false;
        PathTrigger::ResetForTests();
        EngineFixture::TearDown();
    }
    PathTrigger* Make(const std::string& name, std::vector<engine::Vector3> nodes) {
        auto* g = engine::GameObject::Create(name);
        // The object stays inactive until name and nodes are filled in, so that registration on
        // activation sees the final values and not the component's defaults.
        g->SetActive(false);
        auto* t = g->AddComponent<PathTrigger>();
        t->pathName = name;
        t->nodes = std::move(nodes);
        g->SetActive(true);
        return t;
    }
};

} // namespace

TEST_F(PathTriggerTest, FindsPathsInAnyLetterCase) {
    Make("Harbour", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const auto path = PathTrigger::GetPath("harbour");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 3u);
    EXPECT_EQ((*path)[2], engine::Vector3(3, 0, 0));
    EXPECT_FALSE(PathTrigger::GetPath("nowhere"));
    EXPECT_TRUE(log.Contains("No path with that name exists! Are you sure you wrote it correctly?"));
}

TEST_F(PathTriggerTest, FirstRegistrationStaysAndOutlivesItsTrigger) {
    PathTrigger* first = Make("Loop", {{1, 1, 1}});
    // Names that differ in letter case are one key, so this second path is refused with one error
    // and "loop" still has a single node.
    Make("LOOP", {{9, 9, 9}, {8, 8, 8}});
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(PathTrigger::GetPath("loop")->size(), 1u);
    first->gameObject()->SetActive(false);
    first->gameObject()->SetActive(true);   // enabled again: no second registration, no error
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // The registered path must stay readable after its trigger is gone, so finding a path does not
    // prove that a live trigger stands behind it.
    engine::DestroyImmediate(first->gameObject());
    ASSERT_TRUE(PathTrigger::GetPath("Loop"));
    EXPECT_EQ((*PathTrigger::GetPath("Loop"))[0], engine::Vector3(1, 1, 1));
}

TEST_F(PathTriggerTest, DefaultsAndZoneLogs) {
    PathTrigger t;
    EXPECT_EQ(t.nodes.size(), 2u);
    EXPECT_TRUE(t.pathColor == engine::Color(0, 1, 1, 1));
    engine::Behaviour* live = Make("Zone", {});   // as the physics step calls it
    live->OnZoneEnter(nullptr);
    live->OnZoneExit(nullptr);
    EXPECT_TRUE(log.Contains(" onTrigger Enter"));
    EXPECT_TRUE(log.Contains(" onTrigger Exit"));
}
