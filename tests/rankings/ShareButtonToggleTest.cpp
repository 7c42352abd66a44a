// The tell-a-friend toggle: it finds and hides the scene's panel, then each tap flips the panel
// and the pair of pictures; without a panel a tap does nothing.
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "profile/ProfileEngineFixture.h"
#include "rankings/ShareButtonToggle.h"

namespace {

class ShareButtonToggleTest : public ProfileEngineFixture {
protected:
    // The two picture children exist before the component is added, so a lookup by name finds them
    // from the component's first moment.
    ShareButtonToggle* Toggle() {
        auto* go = engine::GameObject::Create("TellAFriendButton");
        for (const char* name : {"icon", "icon_d"}) {
            auto* child = engine::GameObject::Create(name);
            child->transform()->SetParent(go->transform());
            child->AddComponent<engine::UISprite>();
        }
        return go->AddComponent<ShareButtonToggle>();
    }
    // Looks the picture up afresh by child name and reads the sprite's enabled flag; the child
    // object itself stays active, so Find keeps working while the picture is off.
    static bool On(ShareButtonToggle* t, const char* name) {
        return t->transform()->Find(name)->gameObject()->GetComponent<engine::UISprite>()->enabled();
    }
};

TEST_F(ShareButtonToggleTest, TheScenesPanelStartsHiddenAndEachTapFlipsItAndThePictures) {
    // The panel is in the scene before the toggle's first frame, because that frame is when it is
    // looked up and hidden. It starts active, so the inactive state below is the toggle's doing.
    auto* panel = engine::GameObject::Create("TellAFriend");
    ShareButtonToggle* toggle = Toggle();
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());

    toggle->OnClick();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(On(toggle, "icon"));
    EXPECT_TRUE(On(toggle, "icon_d"));

    toggle->OnClick();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(On(toggle, "icon"));
    EXPECT_FALSE(On(toggle, "icon_d"));
}

TEST_F(ShareButtonToggleTest, WithoutAPanelATapChangesNothing) {
    ShareButtonToggle* toggle = Toggle();
    Frames(1);
    toggle->OnClick();
    // Both pictures are still on, so the start does not arrange the pair; it takes a tap with a
    // panel to switch one off.
    EXPECT_TRUE(On(toggle, "icon"));
    EXPECT_TRUE(On(toggle, "icon_d"));
    EXPECT_EQ(toggle->toggleTarget.get(), nullptr);
}

} // namespace
