// The news details' body view: a body longer than the scroll length scrolls by itself, and the
// view goes back to the top of the text half a second after an item opens.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDraggableCamera.h"
#include "social/IMRecords.h"
#include "social/NewsDetails.h"
#include "support/EngineFixture.h"
#include "ui/CreditScrollUp.h"

namespace {

// A news page with its body camera, the draggable view and the scroller on one child object, so
// the scroller and the page's reset both act on the same transform.
class InboxNewsScroll : public EngineFixture {
protected:
    NewsDetails* details = nullptr;
    CreditScrollUp* scroll = nullptr;
    engine::Transform* view = nullptr;
    const engine::Vector3 top{190.0f, 25.0f, 0.0f};

    void SetUp() override {
        EngineFixture::SetUp();
        auto* page = engine::GameObject::Create("NewsDetails");
        details = page->AddComponent<NewsDetails>();
        auto* camGo = engine::GameObject::Create("viewCamera");
        camGo->transform()->SetParent(page->transform(), false);
        camGo->transform()->SetLocalPosition(top);
        camGo->AddComponent<engine::Camera>();
        details->viewCamera = camGo->AddComponent<engine::UIDraggableCamera>();
        details->viewCameraDefaultPosition = top;
        scroll = camGo->AddComponent<CreditScrollUp>();
        scroll->speed = -24.0f;
        // Off at the start, so that an enabled scroller in a test can only come from Setup.
        scroll->SetEnabled(false);
        view = camGo->transform();
        RunFrames(1);
    }
    static std::shared_ptr<IMNews> Item(std::size_t bodyLength) {
        auto n = std::make_shared<IMNews>();
        n->createTime = "1";
        n->detail = std::string(bodyLength, 'a');
        return n;
    }
};

TEST_F(InboxNewsScroll, OnlyABodyLongerThanTheScrollLengthScrollsByItself) {
    const struct {
        std::size_t length;
        // The limit itself does not scroll: 600 characters stay still and 601 start the scroller.
        // The empty body is the lower edge.
        bool scrolls;
    } cases[] = {{0, false}, {600, false}, {601, true}, {5000, true}};
    for (const auto& c : cases) {
        details->Setup(Item(c.length));
        EXPECT_EQ(scroll->enabled(), c.scrolls) << c.length;
        EXPECT_EQ(details->Scrolls(), c.scrolls) << c.length;
    }
}

TEST_F(InboxNewsScroll, TheViewStartsAtTheTopHalfASecondAfterAnItemOpens) {
    view->SetLocalPosition({190.0f, -300.0f, 0.0f});   // where the last item's scroll left it
    // A body of 100 characters keeps the scroller off, so only the delayed reset can move the
    // view.
    details->Setup(Item(100));
    // At 0.4 seconds the view must still be at -300. The next 0.2 bring the total to 0.6, past the
    // half second, and the view is back at 25.
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(view->localPosition().y, -300.0f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(view->localPosition().y, top.y);
    EXPECT_FLOAT_EQ(view->localPosition().x, top.x);
}

} // namespace
