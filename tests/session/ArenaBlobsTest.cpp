// The soccer arena's cars each keep a shadow blob: a car without a child named "Blob" gets a
// new one, whatever became of the last.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "support/SoccerMatch.h"

namespace {

using engine::GameObject;

std::vector<GameObject*> Blobs(GameObject* car) {
    std::vector<GameObject*> found;
    for (engine::Transform* c : car->transform()->children())
        if (c->gameObject()->name() == "Blob") found.push_back(c->gameObject());
    return found;
}

struct BlobCase {
    const char* what;
    std::function<void(GameObject* car, GameObject* blob)> change;
    bool remade;   // whether the car gets a blob it did not have before
};

TEST(ArenaBlobs, ACarWithoutABlobGetsOneAndOnlyThen) {
    SoccerMatch match(7);
    Debug::Enable = false;
    ASSERT_TRUE(match.Start());
    match.Step(2);
    ASSERT_FALSE(match.session->cars.empty());
    GameObject* car = match.session->cars.front()->gameObject();
    const BlobCase cases[] = {
        {"left alone", [](GameObject*, GameObject*) {}, false},
        {"destroyed", [](GameObject*, GameObject* blob) { engine::Destroy(blob); }, true},
        {"renamed", [](GameObject*, GameObject* blob) { blob->SetName("Shadow"); }, true},
        {"moved off the car", [](GameObject*, GameObject* blob) { blob->transform()->SetParent(nullptr); }, true},
        {"destroyed beside another blob",
         [](GameObject* c, GameObject* blob) {
             GameObject::Create("Blob")->transform()->SetParent(c->transform(), false);
             engine::Destroy(blob);
         },
         false},
    };
    for (const BlobCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GameObject*> before = Blobs(car);
        ASSERT_EQ(before.size(), 1u);
        const std::uint64_t id = before.front()->GetInstanceID();
        c.change(car, before.front());
        match.Step(3);
        const std::vector<GameObject*> after = Blobs(car);
        ASSERT_EQ(after.size(), 1u);
        // A made blob carries its components; the hand-made one has none.
        const bool remade = after.front()->GetInstanceID() != id && after.front()->GetComponentInChildren<engine::Behaviour>() != nullptr;
        EXPECT_EQ(remade, c.remade);
    }
}

} // namespace
