// Quality-based loading and the scene's named parameters.
#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/SceneManager.h"
#include "startup/LoadOnQuality.h"
#include "startup/LoadSceneOnQuality.h"
#include "startup/QualityManager.h"
#include "startup/QualityRange.h"
#include "startup/SceneParameters.h"
#include "startup/SetQuality.h"
#include "startup/SetQuality2.h"
#include "support/SceneFlowFixture.h"

namespace {

// ChooseQualityRange is handed a vector of this local type, so its choice can rest on nothing but
// the Quality field.
struct Range {
    int Quality;
};

engine::GameObject* Obj(const char* name) { return engine::GameObject::Create(name); }

void Score(int score) { QualityManager::SetMeasuredForTests(score); }

} // namespace

class QualityLoadingTest : public SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        // The store is reached through a static pointer that would outlast a test. It is cleared
        // before and after, so SceneWithoutAStoreGetsAnEmptyOne really starts with none.
        SceneParameters::instance = nullptr;
    }
    void TearDown() override {
        SceneParameters::instance = nullptr;
        SceneFlowFixture::TearDown();
    }
};

TEST_F(QualityLoadingTest, TheHighestReachedRangeWins) {
    // A range is reached when the score is at or above its Quality, and the highest one reached
    // wins: 50 passes 0 and 30 but not 70, so 30 is chosen, while 70 itself reaches 70. A score of
    // -1 is below the lowest range and gives a null pointer, which the check turns into -1.
    const std::vector<Range> ranges{{0}, {30}, {70}};
    struct Case {
        int score;
        int expected;   // -1: none
    } cases[] = {{50, 30}, {70, 70}, {29, 0}, {0, 0}, {-1, -1}, {500, 70}};
    for (const Case& c : cases) {
        const Range* chosen = ChooseQualityRange(ranges, c.score);
        EXPECT_EQ(chosen ? chosen->Quality : -1, c.expected) << c.score;
    }
}

TEST_F(QualityLoadingTest, SetQualityKeepsTheStandardSetAtItsThreshold) {
    for (int score : {50, 51}) {
        Score(score);
        // A Ref turns false once its object is destroyed, which shows that the losing set is gone
        // and not just hidden. Both objects start inactive, so the winner must also have been
        // switched on.
        engine::Ref<engine::GameObject> hd(Obj("hd")), sd(Obj("sd"));
        hd->SetActive(false);
        sd->SetActive(false);
        auto* set = Obj("SetQuality")->AddComponent<SetQuality>();
        // The null entry must not stop the pass over the list.
        set->hdObjects = {hd, nullptr};
        set->sdObjects = {sd};
        RunFrames(1);
        const bool high = score > 50;
        EXPECT_EQ(static_cast<bool>(hd), high) << score;
        EXPECT_EQ(static_cast<bool>(sd), !high) << score;
        if (high) EXPECT_TRUE(hd->activeSelf());
        else EXPECT_TRUE(sd->activeSelf());
    }
}

TEST_F(QualityLoadingTest, SetQuality2LeavesOnlyTheHighestReachedRange) {
    struct Case {
        int score;
        std::vector<bool> active;
    } cases[] = {{50, {false, true, false}}, {80, {false, false, true}}, {-5, {false, false, false}}};
    for (const Case& c : cases) {
        Score(c.score);
        auto* set = Obj("SetQuality2")->AddComponent<SetQuality2>();
        // Plain pointers will do here, unlike in the SetQuality test: ranges that are not chosen
        // are deactivated, so their objects can still be read afterwards.
        std::vector<engine::GameObject*> objects;
        for (int q : {0, 30, 70}) {
            objects.push_back(Obj("set"));
            set->Ranges.push_back({{objects.back()}, q});
        }
        set->setQuality();
        for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->activeSelf(), c.active[i]) << c.score << " " << i;
    }
}

TEST_F(QualityLoadingTest, ParamValuePrefersATextAndReportsAbsentNames) {
    auto* params = Obj("Params")->AddComponent<SceneParameters>();
    // "Snow" is in both lists and must come back as the text, while "Sun" is only a colour and
    // comes back as one.
    params->colorParameter.push_back({"Snow", engine::Color{1, 1, 1, 1}});
    params->parameters.push_back({"Snow", "deep"});
    params->colorParameter.push_back({"Sun", engine::Color{1, 0.5f, 0, 1}});

    const engine::Value snow = SceneParameters::ParamValue("Snow");
    ASSERT_NE(snow.As<std::string>(), nullptr);
    EXPECT_EQ(*snow.As<std::string>(), "deep");
    ASSERT_NE(SceneParameters::ParamValue("Sun").As<engine::Color>(), nullptr);

    // The silent default is tried first, so the log line checked further down can only come from
    // the second call. Both reporting modes still return an empty value, and neither throws.
    EXPECT_TRUE(SceneParameters::ParamValue("Rain").empty());
    EXPECT_FALSE(log.Contains("Rain parameter not exist"));
    EXPECT_TRUE(SceneParameters::ParamValue("Rain", SceneParameters::ParamError::DebugError).empty());
    EXPECT_TRUE(log.Contains("Rain parameter not exist"));
    EXPECT_TRUE(SceneParameters::ParamValue("Fog", SceneParameters::ParamError::DebugExpetion).empty());
    EXPECT_TRUE(log.Contains("Fog parameter not exist"));
}

TEST_F(QualityLoadingTest, SceneWithoutAStoreGetsAnEmptyOne) {
    // The first lookup finds no store and creates one. The second must reuse it, hence the count
    // of 1 both times.
    EXPECT_FALSE(SceneParameters::ParamExist("Snow"));
    EXPECT_EQ(CountNamed("Scene Parameters"), 1);
    EXPECT_FALSE(SceneParameters::ParamExist("Sand"));
    EXPECT_EQ(CountNamed("Scene Parameters"), 1);
}

TEST_F(QualityLoadingTest, LoadOnQualityWaitsForTheScoreThenAddsItsCopies) {
    engine::Resources::RegisterTemplate("QualityProp", [] {
        auto* go = engine::GameObject::Create("QualityProp");
        go->transform()->SetLocalPosition({1, 2, 3});
        return go;
    });
    Score(40);
    auto* loader = Obj("Loader")->AddComponent<LoadOnQuality>();
    loader->transform()->SetLocalPosition({10, 0, 0});
    // A score of 40 reaches the range at 30 but not the one at 90. "Missing" has no template: it
    // is logged and does not keep "QualityProp" from being added.
    loader->Ranges = {{{"QualityProp", "Missing"}, 30}, {{"Never"}, 90}};
    // Three seconds pass without the two flags and nothing is loaded, although the score is
    // already set.
    RunGameSeconds(3.0);
    EXPECT_EQ(CountNamed("QualityProp"), 0);

    engine::PlayerPrefs::SetInt("GetConfigVariables", 1);
    engine::PlayerPrefs::SetInt("QualityManager", 1);
    RunGameSeconds(1.1);
    ASSERT_EQ(CountNamed("QualityProp"), 1);
    engine::Transform* prop = loader->transform()->Find("QualityProp");
    ASSERT_NE(prop, nullptr);
    // The copy keeps its own local position under the loader. Had its world position been kept
    // instead, x would be 1 - 10 = -9.
    EXPECT_EQ(prop->localPosition().x, 1.0f);
    EXPECT_TRUE(log.Contains("Missing"));
    // The template is registered through a static call, so it is replaced with null here and not
    // left for a later test.
    engine::Resources::RegisterTemplate("QualityProp", nullptr);
}

TEST_F(QualityLoadingTest, LoadSceneOnQualityAddsTheChosenScenes) {
    engine::SceneRegistry::Add("QualityExtra", [] { engine::GameObject::Create("ExtraRoot"); });
    Score(40);
    engine::PlayerPrefs::SetInt("GetConfigVariables", 1);
    engine::PlayerPrefs::SetInt("QualityManager", 1);
    auto* loader = Obj("SceneLoader")->AddComponent<LoadSceneOnQuality>();
    // "NoScene" is not registered; it is logged and the next name in the range still loads. The
    // active scene stays "TestA", so the chosen scene is added beside it.
    loader->Ranges = {{{"NoScene", "QualityExtra"}, 30}, {{"TestB"}, 90}};
    RunFrames(10);
    EXPECT_EQ(CountNamed("ExtraRoot"), 1);
    EXPECT_EQ(ActiveScene(), "TestA");
    EXPECT_TRUE(log.Contains("NoScene"));
}
