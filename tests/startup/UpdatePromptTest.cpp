// The update prompt as the start-up makes it: its update button opens the store page.
#include <gtest/gtest.h>

#include "content/SplashScene.h"
#include "content/ui/Theme.h"
#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rect.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "platform/UrlOpener.h"
#include "startup/NetworkChecker.h"
#include "support/EngineFixture.h"

namespace {

// Registers the content before a prompt is made and fixes the screen size, so that the button's
// rectangle and the mouse position share known dimensions.
class UpdatePrompt : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        content::theme::RegisterTheme();
        content::RegisterSplashScene();
        platform::UrlOpener::Reset();
    }
    void TearDown() override {
        // Input state is static: a scripted mouse position or button would otherwise carry over
        // into the next test.
        engine::Input::ResetForTests();
        platform::UrlOpener::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(UpdatePrompt, ItsUpdateButtonOpensTheStorePage) {
    auto* checker = engine::GameObject::Create("NetworkChecker")->AddComponent<NetworkChecker>();
    checker->SetEnabled(false);   // no configuration fetch here
    // Called directly, so it runs although the component is disabled.
    checker->AskForUpdate();
    // Gives the prompt time to be built and laid out before it is looked up and measured.
    RunFrames(2);
    auto* prompt = engine::GameObject::Find("UpdateGUI");
    ASSERT_NE(prompt, nullptr);
    engine::Transform* button = prompt->transform()->Find("CheckUpdateGUI/UpdateButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    engine::Rect r;
    ASSERT_TRUE(engine::UIKeyNavigation::ScreenRect(button->gameObject(), r));
    // The centre of the button: x 100 and width 60 would give 130.
    engine::Input::SetMousePosition(r.x + r.width / 2, r.y + r.height / 2);
    RunFrames(1);
    // Pointer move, press and release each get a frame of their own, so that the interface sees
    // them as separate steps of one click.
    engine::Input::SetMouseButton(0, true);
    RunFrames(1);
    engine::Input::SetMouseButton(0, false);
    RunFrames(1);
    // Asserted, because the next line indexes the first entry; exactly one also rules out a double
    // opening.
    ASSERT_EQ(platform::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::opened()[0], ConfigFile::GooglePlayUrl);
}

} // namespace
