// The inbox screen's controller without a server: the back step, the close with and without
// its "InboxSystem" clip, the private chat's text rules, news dates and the button's badge.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/UILabel.h"
#include "social/IMResponeFriend.h"
#include "social/InboxChatRoom.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "social/NewsDetails.h"
#include "social/ShowInboxCount.h"
#include "support/EngineFixture.h"

namespace {

// Makes an active object under the given parent. The tests build the whole inbox tree with it, so
// anything the handler searches for below the root can be found.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Builds a clip whose duration comes from its last key: a length of 2.0f puts keys at 0 and 2
// seconds. Automatic play is turned off, so adding the clip does not start it.
void AddClipOf(engine::GameObject* go, const std::string& name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>();
    engine::AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(length, 1.0f);
    clip->SetCurve("", "alphaFactor", curve);
    auto* anim = go->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clip, name);
    anim->clip = clip;
}

class InboxScreen : public EngineFixture {
protected:
    InboxUIHandler* handler = nullptr;
    engine::GameObject *root = nullptr, *camera = nullptr, *news = nullptr, *friendsPage = nullptr;

    // The pages are assigned before Reset, so the handler has them when it puts itself in order.
    // Nothing opens the screen here, so isVisible is set by hand afterwards.
    void SetUp() override {
        EngineFixture::SetUp();
        root = engine::GameObject::Create("InboxSystem");
        handler = root->AddComponent<InboxUIHandler>();
        camera = Child(root, "guiCamera");
        handler->guiCamera = camera;
        news = Child(root, "news");
        handler->news = news;
        friendsPage = Child(root, "friends");
        handler->friends = friendsPage;
        handler->chatRoom = Child(root, "chat")->AddComponent<InboxChatRoom>();
        handler->newsDetails = Child(root, "details")->AddComponent<NewsDetails>();
        handler->Reset();
        InboxUIHandler::isVisible = true;
    }
    // The visible flag and the two events are static and outlive a test. They are cleared before
    // the base teardown, so a listener made here is not called by a later test.
    void TearDown() override {
        InboxUIHandler::isVisible = false;
        InboxManager::OnNewNotification.Clear();
        InboxManager::OnReceiveIMMessages.Clear();
        EngineFixture::TearDown();
    }
};

TEST_F(InboxScreen, BackLeavesTheChatThenTheDetailsThenHidesTheScreenAtOnce) {
    auto amy = std::make_shared<IMResponeFriend>();
    amy->friendID = "amy";
    // The second argument is the page that gives way to the chat and that OnBack has to bring
    // back.
    handler->OpenChat(amy, friendsPage);
    EXPECT_TRUE(handler->chatRoom->gameObject()->activeSelf());
    EXPECT_FALSE(friendsPage->activeSelf());
    handler->OnBack();
    EXPECT_FALSE(handler->chatRoom->gameObject()->activeSelf());
    EXPECT_TRUE(friendsPage->activeSelf()) << "the page the chat was opened from";
    EXPECT_TRUE(InboxUIHandler::isVisible);

    handler->OpenNews(std::make_shared<IMNews>());
    EXPECT_TRUE(handler->newsDetails->gameObject()->activeSelf());
    handler->OnBack();
    EXPECT_FALSE(handler->newsDetails->gameObject()->activeSelf());
    EXPECT_TRUE(news->activeSelf());

    // With neither chat nor details open, this step hides the screen itself. The tree holds no
    // Animation, so the result is checked without running any time.
    handler->OnBack();
    EXPECT_FALSE(InboxUIHandler::isVisible);
    EXPECT_FALSE(camera->activeSelf());
}

TEST_F(InboxScreen, TheCloseWaitsForItsAnimations) {
    const struct {
        const char* what;
        bool systemClip;
        double hiddenAfter;   // seconds after OnClose
    } cases[] = {
        {"no animation: at once", false, 0.0},
        {"the screen's clip half a second late, then the longest clip", true, 0.5 + 2.0},
        {"other clips only: after the longest", false, 2.0},
    };
    // The first case gets no clips. The other two get one of 1 second and one of 2 seconds, and
    // differ only in the name of the shorter. The wait therefore follows the longest clip, plus
    // half a second when one is called "InboxSystem".
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        engine::GameObject* anims = Child(root, "anims" + std::to_string(i));
        if (i > 0) {
            AddClipOf(Child(anims, "a"), c.systemClip ? "InboxSystem" : "Fade", 1.0f);
            AddClipOf(Child(anims, "b"), "Tabs", 2.0f);
        }
        // The previous case ended with the screen hidden, so the flag and the camera are both put
        // back before closing again.
        InboxUIHandler::isVisible = true;
        camera->SetActive(true);
        handler->OnClose();
        if (c.hiddenAfter > 0.0) {
            // The check brackets the expected moment by 0.2 seconds. For 2.5 seconds the screen
            // must still be visible at 2.3 and be hidden at 2.7.
            RunSeconds(c.hiddenAfter - 0.2);
            EXPECT_TRUE(InboxUIHandler::isVisible);
            RunSeconds(0.4);
        }
        EXPECT_FALSE(InboxUIHandler::isVisible);
        EXPECT_FALSE(camera->activeSelf());
        // The clips go at once, because the next case closes the same root. A leftover
        // "InboxSystem" clip would add its half second to the case that has other clips only.
        engine::DestroyImmediate(anims);
    }
}

TEST_F(InboxScreen, ASentTextIsTrimmedItsLineBreaksBlanksAndItsCutKeepsCharactersWhole) {
    const struct {
        std::string typed;
        int maxChars;
        std::string sent;
    } cases[] = {
        {"  hello\nthere  ", 0, "hello there"},
        {"   ", 0, ""},
        {"fifteen letters", 10, "fifteen le"},
        {"ab\xF0\x9F\x98\x80" "cd", 3, "ab\xF0\x9F\x98\x80"},   // an emoji is one character
    };
    // The limit counts characters, not bytes, and 0 means no limit. "fifteen letters" cut at 10
    // keeps seven letters, the space and "le". In the last case a, b and the four-byte emoji make
    // three characters, so six bytes are kept. Its literal is split before "cd" because c and d
    // would otherwise be read as part of the hex escape.
    for (const auto& c : cases) EXPECT_EQ(InboxChatRoom::SendText(c.typed, c.maxChars), c.sent) << c.typed;
}

TEST_F(InboxScreen, NewsDatesUseEnglishMonthsAndABadTimeShowsTheEpoch) {
    // The time is in milliseconds. This one is exactly midnight UTC at the start of 5 March 2024,
    // so a date worked out in a zone west of UTC would read March 04.
    EXPECT_EQ(news_pages::NewsDate("1709596800000"), "March 05, 2024");
    EXPECT_EQ(news_pages::NewsDate("not a number"), "January 01, 1970");
    // Twenty-three digits do not fit in 64 bits. Such a number falls back to the epoch just as
    // text does.
    EXPECT_EQ(news_pages::NewsDate("99999999999999999999999"), "January 01, 1970");
}

TEST_F(InboxScreen, TwoNotificationsCloseTogetherGiveOneUpdateHalfASecondAfterTheSecond) {
    auto* button = engine::GameObject::Create("InboxButton");
    auto* notif = Child(button, "notif");
    auto* label = Child(notif, "notif_label")->AddComponent<engine::UILabel>();
    notif->SetActive(false);
    auto* badge = button->AddComponent<ShowInboxCount>();
    badge->notif = notif;
    // The component was added before notif was assigned. Switching it off and on makes it go
    // through enabling again with the field filled.
    badge->SetEnabled(false);
    badge->SetEnabled(true);
    // Times from here: the first notification is at 0, the second at 0.2. At 0.65 nothing may
    // show, though half a second has passed since the first, because the second restarted the
    // wait. The update is due at 0.7 and is checked at 0.75. The label reads 3, so the later count
    // replaces the earlier one and is not added to it.
    InboxManager::OnNewNotification.Raise(1, false);
    RunSeconds(0.2);
    InboxManager::OnNewNotification.Raise(3, true);
    RunSeconds(0.45);
    EXPECT_FALSE(notif->activeSelf()) << "no update yet";
    RunSeconds(0.1);
    EXPECT_TRUE(notif->activeSelf());
    EXPECT_EQ(label->text(), "3");
    InboxManager::OnNewNotification.Raise(0, false);
    RunSeconds(0.6);
    EXPECT_FALSE(notif->activeSelf()) << "nothing waits: hidden";
}

} // namespace
