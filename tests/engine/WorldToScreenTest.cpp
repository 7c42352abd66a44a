// A camera keeps its last matrices; every change of pose or projection gives the very same
// points as a camera that never computed any.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Compares the stored bytes instead of using a tolerance, so a difference in the last bit fails,
// and so would 0.0 against -0.0.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class WorldToScreenTest : public EngineFixture {
protected:
    // The parent is kept beside the camera so that a test can move the camera in the world without
    // touching the camera's own transform.
    struct Rig {
        GameObject* parent = nullptr;
        Camera* camera = nullptr;
    };
    Rig Make(const std::string& name) {
        Rig r;
        r.parent = GameObject::Create(name + " parent");
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(r.parent->transform(), false);
        r.camera = go->AddComponent<Camera>();
        return r;
    }
    // The same pose and settings on a camera made just now.
    static void CopyInto(const Rig& from, const Rig& to) {
        // Copies local values on both levels instead of one world pose. The fresh camera then
        // combines parent and child with the same inputs, which a bit-for-bit comparison needs; a
        // pose already combined could round differently.
        to.parent->transform()->SetLocalPosition(from.parent->transform()->localPosition());
        to.parent->transform()->SetLocalRotation(from.parent->transform()->localRotation());
        to.camera->transform()->SetLocalPosition(from.camera->transform()->localPosition());
        to.camera->transform()->SetLocalRotation(from.camera->transform()->localRotation());
        // A projection setting that a later case changes must be copied here as well, or the fresh
        // camera keeps its own value and the comparison fails for a reason unrelated to the
        // caches.
        to.camera->fieldOfView = from.camera->fieldOfView;
        to.camera->orthographic = from.camera->orthographic;
        to.camera->orthographicSize = from.camera->orthographicSize;
        to.camera->nearClipPlane = from.camera->nearClipPlane;
        to.camera->farClipPlane = from.camera->farClipPlane;
    }
};

TEST_F(WorldToScreenTest, PointsFollowEveryChangeOfPoseAndProjectionBitForBit) {
    Screen::SetSize(1280, 720);
    Rig used = Make("used");
    used.camera->transform()->SetLocalPosition({0, 2, -10});
    struct Change {
        const char* what;
        std::function<void(Rig&)> apply;
    };
    // The changes add up, because the used rig is not reset between cases. By "parent moved" the
    // camera already stands at local (1, 2, -9) and is turned by (5, 30, 0). Their order matters
    // too: the field of view changes while the view is still in perspective, and the orthographic
    // size after that mode is on.
    const std::vector<Change> changes = {
        {"nothing", [](Rig&) {}},
        {"camera moved", [](Rig& r) { r.camera->transform()->SetLocalPosition({1, 2, -9}); }},
        {"camera turned", [](Rig& r) { r.camera->transform()->SetLocalRotation(Quaternion::Euler(5, 30, 0)); }},
        {"parent moved", [](Rig& r) { r.parent->transform()->SetLocalPosition({0, 0, 3}); }},
        {"parent turned", [](Rig& r) { r.parent->transform()->SetLocalRotation(Quaternion::Euler(0, -45, 10)); }},
        {"narrower view", [](Rig& r) { r.camera->fieldOfView = 35.0f; }},
        {"nearer far plane", [](Rig& r) { r.camera->farClipPlane = 80.0f; }},
        {"screen resized", [](Rig&) { Screen::SetSize(800, 600); }},
        {"orthographic", [](Rig& r) { r.camera->orthographic = true; }},
        {"orthographic size", [](Rig& r) { r.camera->orthographicSize = 12.0f; }},
    };
    const Vector3 world(3, 1, 4);
    const Vector3 screen(300, 200, 7);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Fill the caches first, then change.
        used.camera->WorldToScreenPoint(world);
        used.camera->ScreenToWorldPoint(screen);
        c.apply(used);
        // The fresh rig is made after the change, so its first matrices are computed from the
        // final state. The screen size needs no copying, since it is set on Screen and both
        // cameras work with it.
        Rig fresh = Make(std::string("fresh ") + c.what);
        CopyInto(used, fresh);
        EXPECT_TRUE(SameBits(used.camera->WorldToScreenPoint(world), fresh.camera->WorldToScreenPoint(world)));
        EXPECT_TRUE(SameBits(used.camera->ScreenToWorldPoint(screen), fresh.camera->ScreenToWorldPoint(screen)));
        EXPECT_TRUE(SameBits(used.camera->WorldToViewportPoint(world), fresh.camera->WorldToViewportPoint(world)));
    }
}

} // namespace
