// The single-player choosers as a player uses them: the page dots under the mode carousel,
// the chooser keys, a click on a dot, the faded unselected items, the press feedback with
// its click, the track page with the mode's line and its own dots, and back.
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/TrackListData.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::KeyCode;

constexpr Rgb kLit{242, 140, 26};          // the lit dot, in the accent colour
constexpr Rgb kPressedArt{61, 102, 184};   // the pressed twin of an item's picture

class ChoosersPlaythrough : public GarageStartFixture {
protected:
    static UIGridPaging* Strip(const std::string& page) {
        engine::GameObject* root = Live(page);
        return root ? root->GetComponentInChildren<UIGridPaging>() : nullptr;
    }
    static engine::GameObject* Dot(UIGridPaging* strip, int page) {
        const auto& p = strip->pages[static_cast<std::size_t>(page)];
        return p.icon ? p.icon->transform()->parent()->gameObject() : nullptr;
    }
    static std::string Selected(UIGridPaging* strip) {
        engine::GameObject* s = strip->target ? strip->target->Selected() : nullptr;
        return s ? s->name() : "";
    }
    // Which dots are drawn lit in the frame.
    static std::vector<bool> LitDots(const engine::Picture& frame, UIGridPaging* strip) {
        std::vector<bool> lit;
        for (std::size_t i = 0; i < strip->pages.size(); ++i) lit.push_back(RectHasInk(frame, RectOf(Dot(strip, static_cast<int>(i))), kLit, 40, 20));
        return lit;
    }
    static std::vector<bool> Only(std::size_t count, std::size_t on) {
        std::vector<bool> v(count, false);
        v[on] = true;
        return v;
    }
    static engine::AudioSource* ClickSource() {
        engine::GameObject* go = Live("sound_button-15");
        return go ? go->GetComponent<engine::AudioSource>() : nullptr;
    }
};

TEST_F(ChoosersPlaythrough, DotsKeysClicksAndPressFeedbackOnTheModeAndTrackPages) {
    ClickOn(Live("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
    RunSeconds(0.6);
    UIGridPaging* strip = Strip("select_mode_gui");
    ASSERT_NE(strip, nullptr);
    const std::size_t modes = strip->target->SortedChilds.size();
    ASSERT_EQ(strip->pages.size(), modes) << "one dot per mode";
    ASSERT_GE(modes, 3u);
    EXPECT_EQ(LitDots(Frame(), strip), Only(modes, 0)) << "the first dot lit";

    // D moves the selection and, drawn next, the light.
    Press(KeyCode::D);
    EXPECT_EQ(Selected(strip), "time");
    EXPECT_EQ(LitDots(Frame(), strip), Only(modes, 1));

    // A click on the third dot selects the third mode.
    ClickOn(Dot(strip, 2));
    EXPECT_EQ(Selected(strip), "singleAI");
    RunSeconds(0.8);   // the row glides to it
    const engine::Picture third = Frame();
    EXPECT_EQ(LitDots(third, strip), Only(modes, 2));
    ExpectGolden(third, "tests/playthrough/golden/mode_page_dots.png");

    // The items beside it are drawn faded: their panels at 0.4 over the page.
    for (const char* name : {"time", "multiplayer"}) {
        engine::GameObject* item = Live(name);
        ASSERT_NE(item, nullptr) << name;
        for (auto* sprite : item->GetComponentsInChildren<engine::UISprite>()) EXPECT_FLOAT_EQ(sprite->alpha(), 0.4f) << name;
        for (auto* label : item->GetComponentsInChildren<engine::UILabel>()) EXPECT_FLOAT_EQ(label->alpha(), 0.4f) << name;
        if (std::string(name) != "time") continue;   // the unavailable modes have a darker panel
        const PixelRect r = RectOf(item);
        ASSERT_GT(r.w, 0) << name;
        // A point of the panel beside the picture, and the page just above the item.
        const Rgb panel = At(third, r.x + 8, r.y + r.h / 2 + 40);
        const Rgb page = At(third, r.x + 8, r.y - 14);
        const auto mix = [](int p, int b) { return static_cast<int>(0.4f * static_cast<float>(p) + 0.6f * static_cast<float>(b) + 0.5f); };
        const Rgb full{51, 59, 79};   // the panel colour
        EXPECT_NEAR(panel.r, mix(full.r, page.r), 8) << name;
        EXPECT_NEAR(panel.g, mix(full.g, page.g), 8) << name;
        EXPECT_NEAR(panel.b, mix(full.b, page.b), 8) << name;
    }
    {
        engine::GameObject* selected = Live("singleAI");
        for (auto* sprite : selected->GetComponentsInChildren<engine::UISprite>()) EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    }

    // A, A: back to the first mode.
    Press(KeyCode::A);
    EXPECT_EQ(Selected(strip), "time");
    Press(KeyCode::A);
    EXPECT_EQ(Selected(strip), "free");
    RunSeconds(0.8);

    // A press on an item: its picture's pressed twin, and the click on the menu manager's
    // one-shot source.
    engine::GameObject* time = Live("time");
    auto* art = time->transform()->Find("Art")->gameObject()->GetComponent<UITextureDynamic>();
    const PixelRect r = RectOf(time);
    ASSERT_GT(r.w, 0);
    engine::Input::SetMousePosition(static_cast<float>(r.x + r.w / 2), static_cast<float>(kHeight - 1 - (r.y + r.h / 2)));
    engine::Input::SetMouseButton(0, true);
    Step();
    EXPECT_EQ(art->File(), "ItemArt_pressed");
    engine::AudioSource* click = ClickSource();
    ASSERT_NE(click, nullptr) << "no click played";
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(click->clip->name(), "button-15");
    const engine::Picture pressed = Frame();
    // The picture's upper left, clear of the icon.
    EXPECT_TRUE(RectHasInk(pressed, {r.x + 30, r.y + 60, 50, 30}, kPressedArt, 24, 600)) << "the pressed picture is drawn";
    engine::Input::SetMouseButton(0, false);
    Step();
    RunSeconds(0.6);
    EXPECT_EQ(art->File(), "ItemArt") << "back after the fade";
    EXPECT_EQ(Selected(strip), "time") << "the click chose the item";

    // A to the first mode; Return opens its track page.
    Press(KeyCode::A);
    EXPECT_EQ(Selected(strip), "free");
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Shown("TestTrack"); }, 5.0));
    RunSeconds(0.6);
    engine::GameObject* line = Live("Free Drive");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy()) << "the mode's own line";
    EXPECT_FALSE(Live("ModeLabel")->activeSelf());
    EXPECT_EQ(LabelText(line), "Free Drive");
    const engine::Picture tracks = Frame();
    EXPECT_TRUE(RectHasInk(tracks, RectOf(line), kLit, 40, 40)) << "the line is drawn";
    UIGridPaging* trackStrip = Strip("select_track_gui");
    ASSERT_NE(trackStrip, nullptr);
    EXPECT_EQ(trackStrip->pages.size(), TrackListData::Instance()->tracks.size()) << "one dot per track";
    std::size_t chosen = 0;
    while (chosen < trackStrip->pages.size() && trackStrip->pages[chosen].item.get() != trackStrip->target->Selected()) ++chosen;
    ASSERT_LT(chosen, trackStrip->pages.size());
    EXPECT_EQ(LitDots(tracks, trackStrip), Only(trackStrip->pages.size(), chosen)) << Selected(trackStrip);
    ExpectGolden(tracks, "tests/playthrough/golden/track_page_dots.png");

    // Escape: back to the mode page.
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Live("select_mode_gui") && Shown("free"); }, 5.0));
    EXPECT_FALSE(Live("select_track_gui"));
}

} // namespace
