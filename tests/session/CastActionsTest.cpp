// The cast records: cars and ball made from templates, replay clones, seeking over
// creations, deletions and player changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "platform/NetworkView.h"
#include "replay/GameSessionUtil.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "startup/QualityManager.h"

namespace {

// Each test starts from a live session with two players, Ann (id 1, Red) and Bob (id 2, Blue), and
// works on records that Create or the session returns. A record's rigid is the car it made and
// stays empty when the creation was refused. Start(session, false) on a record goes back over it,
// and Start(session, true) goes forward over it again.
class Cast : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // The order matters: PlayersAddedAndRemovedWithTheirTeams takes the second record of the
        // log to be Bob's addition.
        AddPlayer(1, FootballTeam::Red, "Ann");
        AddPlayer(2, FootballTeam::Blue, "Bob");
    }
    // The car belongs to Bob and is not a computer's. The pose (3, 0.5, 0) is part of what callers
    // rely on: the seeking test expects the car back at exactly this point.
    std::shared_ptr<CreateCarAction> Create(const std::string& prefab, int carId, bool mine = false) {
        return session->CreateCar(2, carId, mine, prefab, {3, 0.5f, 0}, engine::Quaternion::identity(), false, "paint");
    }
};

TEST_F(Cast, AMissingTemplateFallsBackToTheDefaultCarWithTheBasicPaint) {
    log.Clear();
    auto action = Create("Nope", -2);
    ASSERT_TRUE(action->rigid);
    EXPECT_TRUE(log.Has("Can not load Nope"));
    // The record asked for "paint". Once the default car steps in, that choice is replaced both in
    // the record and on the car's projector, so the two still agree.
    EXPECT_EQ(action->Customization, TextureProjector::GetBasic());
    EXPECT_EQ(action->rigid->gameObject()->GetComponent<TextureProjector>()->customization, TextureProjector::GetBasic());
    EXPECT_EQ(log.Errors(), 1);

    // A null builder takes the fallback away as well. The first creation has already loaded the
    // default, so the loaded templates are reset too, or the next lookup could still find it.
    engine::Resources::RegisterTemplate("Dodge_Challenger", nullptr);
    engine::Resources::ResetLoaded();
    log.Clear();
    const std::size_t cars = session->cars.size();
    // With no template left the call still returns a record, only without a car, and the session's
    // list does not grow.
    auto none = Create("Nope", -3);
    EXPECT_FALSE(none->rigid);
    EXPECT_EQ(session->cars.size(), cars);
    // Two errors, one for the requested template and one for the fallback.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Has("Can not load Dodge_Challenger"));
}

TEST_F(Cast, DeviceQualityPicksTheTemplateAndThePaintResolution) {
    for (const char* name : {"Q", "Q_MED", "Q_LOW"}) {
        const std::string tag = name;
        // The tag is captured by value: the builder runs later, in the second loop, when this
        // loop's string no longer exists.
        engine::Resources::RegisterTemplate(name, [tag] {
            engine::GameObject* car = content::BuildTestCar({0, 0.5f, 0});
            car->SetName(tag);
            car->AddComponent<TextureProjector>();
            return car;
        });
    }
    struct Case { int quality; bool mine; const char* name; float factor; };
    // Template and paint change at different qualities. 100 gives Q_MED and 99 gives Q_LOW, while
    // the paint factor halves only between 99 and 98. Another player's car has half the factor of
    // one's own, so at 98 the factors are 0.5 and 0.25.
    const Case cases[] = {
        {150, true, "Q", 1.0f},      {150, false, "Q", 0.5f},  {100, true, "Q_MED", 1.0f},
        {99, false, "Q_LOW", 0.5f},  {98, true, "Q_LOW", 0.5f}, {98, false, "Q_LOW", 0.25f},
    };
    int id = -10;
    for (const Case& c : cases) {
        QualityManager::SetMeasuredForTests(c.quality);
        --id;
        // Player 99 was never added, so the car has no owner whose name would replace the
        // template's, and the name can be checked below. The falling id also sets z (-110, -120
        // and so on), which keeps the cars apart and the ids unique.
        auto action = session->CreateCar(99, id, c.mine, "Q", {0, 0.5f, 10.0f * static_cast<float>(id)}, {}, false, "x");
        ASSERT_TRUE(action->rigid) << c.quality;
        engine::GameObject* car = action->rigid->gameObject();
        EXPECT_EQ(car->name().rfind(c.name, 0), 0u) << c.quality;
        // "Q" is also the beginning of "Q_MED" and "Q_LOW", so the starts-with check above is not
        // enough; this one rules out a reduced variant where the full template is expected.
        EXPECT_NE(car->name().rfind(std::string(c.name) + "_", 0), 0u) << c.quality;
        EXPECT_FLOAT_EQ(car->GetComponent<TextureProjector>()->factor, c.factor) << c.quality << " " << c.mine;
    }
}

TEST_F(Cast, CreationFillsTheCarFromTheRecord) {
    auto action = Create("Dodge_Challenger", -4);
    NetworkRigidbody* car = action->rigid.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->sessionId, -4);
    EXPECT_EQ(car->owner, session->GetPlayer(2));
    EXPECT_EQ(car->gameObject()->name(), "Bob");
    EXPECT_FALSE(car->IsMine());
    EXPECT_EQ(session->FindCar(-4), car);
    EXPECT_EQ(action->CreatedCar.get(), car->gameObject());
    log.Clear();
    // A repeated id does not replace the first car: the session logs it and the second record
    // stays without a car.
    auto twice = Create("Dodge_Challenger", -4);
    EXPECT_TRUE(log.Has("session already has car -4"));
    EXPECT_FALSE(twice->rigid);
}

TEST_F(Cast, ANonFinitePoseIsRefused) {
    // One bad coordinate is enough; y and z are ordinary numbers here.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    log.Clear();
    auto action = session->CreateCar(2, -5, false, "Dodge_Challenger", {nan, 0, 0}, {}, false, "");
    EXPECT_FALSE(action->rigid);
    EXPECT_EQ(session->FindCar(-5), nullptr);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(Cast, AReplaySessionsCarIsAHiddenPlainCloneOfTheLiveOne) {
    auto live = Create("Dodge_Challenger", -6);
    ASSERT_TRUE(live->rigid);
    engine::GameObject* holder = engine::GameObject::Create("ReplaySession");
    // The flag is set while the holder is inactive, so the component is already marked as a replay
    // when activation reaches it. The live session must remain GameSession::Instance afterwards.
    holder->SetActive(false);
    auto* replay = holder->AddComponent<GameSession>();
    replay->IsReplay = true;
    holder->SetActive(true);
    ASSERT_EQ(GameSession::Instance.get(), session);

    // The copy carries the description of the car but not the car itself; its own rigid is filled
    // only by applying it to a session.
    auto copy = std::static_pointer_cast<CreateCarAction>(live->Copy());
    EXPECT_FALSE(copy->rigid);
    replay->StartRoutine(copy->Apply(replay, false));
    ASSERT_EQ(replay->cars.size(), 1u);
    NetworkRigidbody* clone = replay->cars[0].get();
    EXPECT_NE(clone, live->rigid.get());
    EXPECT_FALSE(clone->visible);
    EXPECT_FALSE(clone->enabled());
    EXPECT_EQ(clone->sessionId, -6);
    // Both cars point at the same player object, although the test adds no player to the replay
    // session.
    EXPECT_EQ(clone->owner, live->rigid->owner);
    EXPECT_FALSE(clone->gameObject()->GetComponent<TextureProjector>()->releaseOnDestroy);
    EXPECT_EQ(session->cars.size(), 1u);   // the live session keeps only its own
}

TEST_F(Cast, SeekingOverACreationHidesAndShowsTheCarReset) {
    auto action = Create("Dodge_Challenger", -7);
    NetworkRigidbody* car = action->rigid.get();
    GameManager::IsFullReplay = true;
    // Position, input and likes are all moved away from their starting values, so the checks below
    // can tell a real reset from a car that was merely hidden and shown.
    car->gameObject()->transform()->SetPosition({40, 3, 40});
    car->carControl->motorInput = 1.0f;
    car->likes = 3;
    action->Start(session, false);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    action->Start(session, true);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    // The pose comes from the creation record, not from where the car stood when it was hidden.
    EXPECT_EQ(car->gameObject()->transform()->position(), engine::Vector3(3, 0.5f, 0));
    EXPECT_EQ(car->carControl->motorInput, 0.0f);
    EXPECT_EQ(car->likes, 0);
    EXPECT_TRUE(car->teleported);
}

TEST_F(Cast, SeekingBackOverADeletionListsAndShowsTheCar) {
    auto create = Create("Dodge_Challenger", -8);
    NetworkRigidbody* car = create->rigid.get();
    GameManager::IsFullReplay = true;
    // The record is built by hand with just the id; that is enough for it to find the car in both
    // directions.
    DeleteCarAction del;
    del.CarId = -8;
    del.Start(session, true);
    EXPECT_EQ(session->FindCar(-8), nullptr);
    // In a full replay deletion unlists and hides the car but keeps the object, which is why the
    // raw pointer may still be used here and going back can list the very same car.
    EXPECT_FALSE(car->gameObject()->activeSelf());
    del.Start(session, false);
    EXPECT_EQ(session->FindCar(-8), car);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    // Live, the car goes for good.
    GameManager::IsFullReplay = false;
    // The Ref reads as empty once its object is destroyed. The raw pointer cannot tell that and
    // must not be used after the live deletion.
    engine::Ref<NetworkRigidbody> ref = car;
    session->DeleteCar(-8);
    EXPECT_FALSE(ref);
    log.Clear();
    session->DeleteCar(-8);
    EXPECT_TRUE(log.Has("unable to find car -8"));
}

TEST_F(Cast, PlayersAddedAndRemovedWithTheirTeams) {
    log.Clear();
    auto dup = std::make_shared<GameSessionPlayer>(false, 1, "again");
    auto carl = std::make_shared<GameSessionPlayer>(false, 3, "Carl");
    carl->team = FootballTeam::Green;
    // The clash on id 1 drops only that entry: Ann keeps her place, and Carl from the same call is
    // still added.
    session->AddPlayers({dup, carl});
    EXPECT_TRUE(log.Has("Player with id 1 is already added"));
    EXPECT_EQ(session->GetPlayer(1)->name, "Ann");
    EXPECT_EQ(session->GetPlayer(3), carl);
    EXPECT_FALSE(session->IsListed(carl));   // team 3 is in no list
    EXPECT_EQ(session->redTeam.size(), 1u);
    EXPECT_EQ(session->blueTeam.size(), 1u);

    log.Clear();
    // The unknown id comes first on purpose: it is logged and the ids after it are still removed.
    session->RemovePlayers(std::vector<std::int32_t>{42, 1, 2});
    EXPECT_TRUE(log.Has("Can not find player 42"));
    EXPECT_EQ(session->GetPlayer(1), nullptr);
    EXPECT_EQ(session->GetPlayer(2), nullptr);
    EXPECT_TRUE(session->redTeam.empty());
    EXPECT_TRUE(session->blueTeam.empty());

    // Back past the removal: the removed players return to their lists.
    auto removal = std::static_pointer_cast<RemovePlayersAction>(session->actions.back());
    removal->Start(session, false);
    ASSERT_TRUE(session->GetPlayer(1));
    EXPECT_EQ(session->GetPlayer(1)->name, "Ann");
    EXPECT_EQ(session->redTeam.size(), 1u);
    EXPECT_EQ(session->blueTeam.size(), 1u);

    // Back past an addition takes the players out of every list.
    auto add = std::static_pointer_cast<AddPlayersAction>(*std::next(session->actions.begin()));
    // This is Bob's addition. It is undone directly, without first going back over the later
    // records.
    add->Start(session, false);
    EXPECT_EQ(session->GetPlayer(2), nullptr);
    EXPECT_TRUE(session->blueTeam.empty());
}

TEST_F(Cast, InstantiateKeepsOrDropsTheNetworkView) {
    engine::Resources::RegisterTemplate("Viewed", [] {
        engine::GameObject* car = content::BuildTestCar({0, 0.5f, 0});
        // The id is there to be cleared: neither the template nor a copy may show 77 below, since
        // a view's id has to belong to one object.
        car->AddComponent<platform::NetworkView>()->view.viewId = 77;
        return car;
    });
    engine::GameObject* prefab = engine::Resources::LoadTemplate("Viewed");
    engine::GameObject* kept = GameSessionUtil::Instantiate(prefab, {0, 0.5f, 0}, {}, true);
    // The last argument, left out in the call above, decides whether the copy keeps its view; here
    // the component is removed altogether, not just given id 0.
    engine::GameObject* plain = GameSessionUtil::Instantiate(prefab, {9, 0.5f, 0}, {}, true, false);
    ASSERT_NE(kept->GetComponent<platform::NetworkView>(), nullptr);
    EXPECT_EQ(kept->GetComponent<platform::NetworkView>()->view.viewId, 0);
    EXPECT_EQ(plain->GetComponent<platform::NetworkView>(), nullptr);
    EXPECT_EQ(prefab->GetComponent<platform::NetworkView>()->view.viewId, 0);

    // A live creation gives the copy the car's id; a computer car's view outlives its owner.
    auto action = session->CreateCar(2, 31, false, "Viewed", {20, 0.5f, 0}, {}, true, "");
    // The creation used car id 31 and the computer-car flag, which account for the view id and for
    // keepWhenOwnerLeaves below.
    auto* view = action->rigid->gameObject()->GetComponent<platform::NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->view.viewId, 31);
    EXPECT_TRUE(view->view.keepWhenOwnerLeaves);
    EXPECT_EQ(view->view.ownership, platform::ViewOwnership::Takeover);
}

} // namespace
