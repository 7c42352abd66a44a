// A returning player who chose Arabic or Spanish reads the garage's livery names and the
// competition button's rank in that language; in every language the button's caption, rank and
// countdown stay clear of each other.
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/LiveryButton.h"
#include "rankings/CompetitionManager.h"
#include "ui/Translations.h"
#include "ui/UILabelDynamic.h"

namespace {

// One case of the suite. The rank and flames strings are written out here instead of being looked
// up, so a missing translation cannot agree with itself. The name ends up in the test's name and
// the screenshot's path, so it must be unique and hold only letters, digits or underscores.
struct Language {
    LanguageCode code;
    const char* name;
    const char* rank;     // the rank caption's start
    const char* flames;   // the second livery's name
};

class TranslatedLabelsPlaythrough : public GarageStartFixture, public ::testing::WithParamInterface<Language> {
protected:
    void BeforeStart() override { Translations::SetCurrentLanguage(GetParam().code); }

    // The index counts only active buttons that have a displayName, in the order the search
    // returns them. With the first of three buttons inactive, index 1 gives the third one's text.
    // An index past the end gives an empty string.
    static std::string LiveryCaption(int index) {
        int seen = 0;
        for (LiveryButton* b : engine::FindObjectsOfType<LiveryButton>()) {
            if (!b->gameObject()->activeInHierarchy() || !b->displayName) continue;
            if (seen++ == index) return b->displayName->text();
        }
        return "";
    }
    // Buttons without a displayName count here but not in LiveryCaption, so this number can be
    // larger than the number of captions.
    static int ShownLiveries() {
        int n = 0;
        for (LiveryButton* b : engine::FindObjectsOfType<LiveryButton>()) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_P(TranslatedLabelsPlaythrough, LiveryNamesAndTheCompetitionRankReadInTheLanguage) {
    const Language& l = GetParam();
    ASSERT_EQ(Translations::CurrentLanguage(), l.code);
    // Goes from car to car until one shows at least two liveries. The bound of 12 clicks keeps a
    // garage without such a car from looping forever, and the assertion after the loop then fails.
    for (int i = 0; i < 12 && ShownLiveries() < 2; ++i) {
        ASSERT_TRUE(ClickObject("NextCarButton"));
        RunSeconds(0.6);
    }
    ASSERT_GT(ShownLiveries(), 1);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", std::string("/tmp/p2_liveries_") + l.name + ".png");
    EXPECT_EQ(LiveryCaption(0), Translations::Get("Basic", l.code));
    // If the lookup fell back to its key, the comparison above would pass on untranslated text.
    // This one catches that.
    EXPECT_NE(LiveryCaption(0), "Basic");
    bool flames = false;
    for (int i = 0; i < ShownLiveries(); ++i) flames = flames || LiveryCaption(i) == l.flames;
    EXPECT_TRUE(flames) << "no livery reads " << l.flames;

    CompetitionManager* competition = engine::FindObjectOfType<CompetitionManager>();
    ASSERT_NE(competition, nullptr);
    ASSERT_TRUE(competition->rankLabel);
    engine::UILabel* rank = competition->rankLabel->Label();
    // The caption may be there before its number, so the checks below wait for the first digit.
    ASSERT_TRUE(StepUntil([rank] { return rank->text().find_first_of("0123456789") != std::string::npos; }, 15.0)) << rank->text();
    // With a start position of 0, rfind can only match at the very beginning, which makes this a
    // starts-with test.
    EXPECT_EQ(rank->text().rfind(l.rank, 0), 0u) << rank->text();
    // The number is wrapped in _s and s_ inside the key, and these markers must not reach the
    // player.
    EXPECT_EQ(rank->text().find("_s"), std::string::npos) << rank->text();
    EXPECT_GT(CountContrast(Frame(), RectOf(rank->gameObject())), 20) << "the rank is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLabelsPlaythrough,
                         ::testing::Values(Language{LanguageCode::AR, "ar", "الترتيب:", "لهب"},
                                           Language{LanguageCode::ES, "es", "Puesto:", "Llamas"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

namespace {

class CompetitionButtonPlaythrough : public GarageStartFixture, public ::testing::WithParamInterface<LanguageCode> {
protected:
    void BeforeStart() override { Translations::SetCurrentLanguage(GetParam()); }
};

// Strict comparisons let rectangles share an edge: spans 0 to 10 and 10 to 20 do not overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

// A rank in the thousands, the longest caption (Spanish) and the countdown each keep a line of
// their own on the button.
TEST_P(CompetitionButtonPlaythrough, CaptionRankAndCountdownLeaveEachOtherClear) {
    CompetitionManager* competition = engine::FindObjectOfType<CompetitionManager>();
    ASSERT_NE(competition, nullptr);
    ASSERT_TRUE(competition->rankLabel);
    ASSERT_TRUE(StepUntil([] { return CompetitionManager::serverTimeFetched && Shown("Countdown"); }, 15.0));
    // Replaces the rank with a six-digit one, so the layout is measured with a long text whatever
    // the real rank is.
    competition->rankLabel->SetTextKey(Translations::Get("Rank: _s123456s_"));
    RunSeconds(0.5);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "/tmp/competition_button_" + std::to_string(static_cast<int>(GetParam())) + ".png");
    engine::GameObject* button = Live("CompetitionButton");
    ASSERT_NE(button, nullptr);
    const PixelRect frame = RectOf(button);
    const char* names[] = {"Caption", "Rank", "Countdown"};
    PixelRect rects[3];
    for (int i = 0; i < 3; ++i) {
        engine::Transform* t = button->transform()->Find(names[i]);
        ASSERT_NE(t, nullptr) << names[i];
        rects[i] = RectOf(t->gameObject());
        // Stops the test here, so the pairwise check below never works on an empty or unfilled
        // rectangle.
        ASSERT_GT(rects[i].w, 0) << names[i] << " is not on screen";
        EXPECT_TRUE(Inside(rects[i], frame)) << names[i] << " leaves the button";
        EXPECT_GT(CountContrast(Frame(), rects[i]), 20) << names[i] << " is not drawn";
        if (auto* label = t->gameObject()->GetComponent<engine::UILabel>()) {
            EXPECT_FALSE(label->cut()) << names[i];
        }
    }
    // Overlap is symmetric, so starting j at i + 1 covers each pair once: 0-1, 0-2 and 1-2.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " runs into " << names[j];
    // Confirms that the long rank was still on the label after the measuring and had not been
    // replaced meanwhile.
    EXPECT_NE(competition->rankLabel->Label()->text().find("123456"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, CompetitionButtonPlaythrough,
                         ::testing::Values(LanguageCode::EN, LanguageCode::AR, LanguageCode::ES),
                         [](const ::testing::TestParamInfo<LanguageCode>& info) {
                             // Every code other than EN and AR is named "es", so a fourth language
                             // needs its own branch: gtest rejects duplicate names.
                             return std::string(info.param == LanguageCode::EN ? "en" : info.param == LanguageCode::AR ? "ar" : "es");
                         });
