// A returning player who chose Arabic or Spanish reads the garage's livery names and the
// competition button's rank in that language.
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

struct Language {
    LanguageCode code;
    const char* name;
    const char* rank;     // the rank caption's start
    const char* flames;   // the second livery's name
};

class TranslatedLabelsPlaythrough : public GarageStartFixture, public ::testing::WithParamInterface<Language> {
protected:
    void BeforeStart() override { Translations::SetCurrentLanguage(GetParam().code); }

    static std::string LiveryCaption(int index) {
        int seen = 0;
        for (LiveryButton* b : engine::FindObjectsOfType<LiveryButton>()) {
            if (!b->gameObject()->activeInHierarchy() || !b->displayName) continue;
            if (seen++ == index) return b->displayName->text();
        }
        return "";
    }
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
    for (int i = 0; i < 12 && ShownLiveries() < 2; ++i) {
        ASSERT_TRUE(ClickObject("NextCarButton"));
        RunSeconds(0.6);
    }
    ASSERT_GT(ShownLiveries(), 1);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", std::string("/tmp/p2_liveries_") + l.name + ".png");
    EXPECT_EQ(LiveryCaption(0), Translations::Get("Basic", l.code));
    EXPECT_NE(LiveryCaption(0), "Basic");
    bool flames = false;
    for (int i = 0; i < ShownLiveries(); ++i) flames = flames || LiveryCaption(i) == l.flames;
    EXPECT_TRUE(flames) << "no livery reads " << l.flames;

    CompetitionManager* competition = engine::FindObjectOfType<CompetitionManager>();
    ASSERT_NE(competition, nullptr);
    ASSERT_TRUE(competition->rankLabel);
    engine::UILabel* rank = competition->rankLabel->Label();
    ASSERT_TRUE(StepUntil([rank] { return rank->text().find_first_of("0123456789") != std::string::npos; }, 15.0)) << rank->text();
    EXPECT_EQ(rank->text().rfind(l.rank, 0), 0u) << rank->text();
    EXPECT_EQ(rank->text().find("_s"), std::string::npos) << rank->text();
    EXPECT_GT(CountContrast(Frame(), RectOf(rank->gameObject())), 20) << "the rank is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLabelsPlaythrough,
                         ::testing::Values(Language{LanguageCode::AR, "ar", "الترتيب:", "لهب"},
                                           Language{LanguageCode::ES, "es", "Puesto:", "Llamas"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
