#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/EventSystem.h"
#include "inhouse/LanguageCodeUtil.h"
#include "inhouse/LanguageSelector.h"
#include "inhouse/TabButtonsGroup.h"
#include "InhouseUiFixture.h"

using namespace engine;
using namespace QVStandardExt::Localize;
using QVStandardExt::HUD::TabButtonsGroup;

namespace {

TEST(InhouseLanguageNames, DisplayNamesAndBack) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {static_cast<int>(LanguageCode::AR_EG), "Arabic"}, {static_cast<int>(LanguageCode::PT_BR), "BRazilian PT"},
        {206, "unknown"}, {-1, "unknown"}, {0, "null"}, {static_cast<int>(LanguageCode::FIL), "Filipino"},
        {static_cast<int>(LanguageCode::ZA), "Zhuang"}, {static_cast<int>(LanguageCode::ZH_HK), "Chinese"},
        {static_cast<int>(LanguageCode::ZU), "Zulu"}, {static_cast<int>(LanguageCode::HE), "Hebrew"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageCodeUtil::ToLanguageString(c.code), c.name) << c.code;

    struct Back {
        const char* name;
        LanguageCode code;
    } back[] = {{"English", LanguageCode::EN}, {"Arabic", LanguageCode::AR}, {"Urdu", LanguageCode::UR},
                {"Hindi", LanguageCode::HI}, {"Filipino", LanguageCode::FIL}, {"German", LanguageCode::DE},
                {"null", LanguageCode::N}, {"Zhuang", LanguageCode::ZA}, {"Chinese", LanguageCode::ZH}};
    for (const Back& b : back) EXPECT_EQ(LanguageCodeUtil::ToLanguageCode(b.name), b.code) << b.name;

    // Every code maps back to the lowest code of its name.
    for (int i = 0; i < QVStandardExt::Localize::kLanguageCodeCount; ++i) {
        const LanguageCode back = LanguageCodeUtil::ToLanguageCode(LanguageCodeUtil::ToLanguageString(i));
        EXPECT_LE(static_cast<int>(back), i);
        EXPECT_EQ(LanguageCodeUtil::ToLanguageString(back), LanguageCodeUtil::ToLanguageString(i));
        if (static_cast<int>(back) > 0) {
            EXPECT_NE(LanguageCodeUtil::ToLanguageString(static_cast<int>(back) - 1), LanguageCodeUtil::ToLanguageString(i)) << i;
        }
        const bool rtl = (i >= 5 && i <= 20) || i == 191;
        EXPECT_EQ(LanguageCodeUtil::GetLangDir(static_cast<LanguageCode>(i)) == LanguageDir::RightToLeft, rtl) << i;
    }
}

TEST(InhouseLanguageNames, AnotherCaseLogsAndGivesEnglish) {
    LogCapture log;
    EXPECT_EQ(LanguageCodeUtil::ToLanguageCode("arabic"), LanguageCode::EN);
    EXPECT_TRUE(log.Contains(" not able to find language arabic"));
    EXPECT_EQ(log.Errors(), 1);
}

class InhouseLanguageSelectorTest : public InhouseUiFixture {
protected:
    void SetUp() override {
        InhouseUiFixture::SetUp();
        Localization& table = Table();
        tokens.push_back(table.OnPreLanguageChanged.Subscribe([this](LanguageCode c) { pre.push_back(c); }));
        tokens.push_back(table.OnLanguageChanged.Subscribe([this] { ++post; }));
    }
    // Five tab buttons and a selector over them.
    LanguageSelector* Selector(const std::string& name) {
        auto* row = AddRect(name, {500, 60});
        for (int i = 0; i < 5; ++i) {
            auto* img = AddImage(name + std::to_string(i), {90, 60}, {-200.0f + 100.0f * static_cast<float>(i), 0},
                                 Color::white(), row->gameObject());
            img->gameObject()->AddComponent<CanvasButton>();
        }
        auto* group = row->gameObject()->AddComponent<TabButtonsGroup>();
        group->GetAllChildren();
        auto* selector = row->gameObject()->AddComponent<LanguageSelector>();
        selector->languageSelector = group;
        selector->gameObject()->SetActive(false);
        selector->gameObject()->SetActive(true);
        return selector;
    }
    static std::vector<bool> Interactable(const TabButtonsGroup* g) {
        std::vector<bool> out;
        for (const auto& b : g->m_TabChildren) out.push_back(b->interactable);
        return out;
    }
    std::vector<LanguageCode> pre;
    int post = 0;
    std::vector<EventToken> tokens;
};

TEST_F(InhouseLanguageSelectorTest, HighlightsTheCurrentLanguageAndTapsSelect) {
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);
    pre.clear();
    post = 0;
    LanguageSelector* selector = Selector("Row");
    TabButtonsGroup* group = selector->languageSelector.get();
    RunFrames(2);
    EXPECT_EQ(group->Index(), 1);
    EXPECT_EQ(Interactable(group), (std::vector<bool>{true, false, true, true, true}));
    EXPECT_TRUE(pre.empty());

    EXPECT_TRUE(EventSystem::SendClick(group->m_TabChildren[3]->gameObject()));
    EXPECT_EQ(Localization::Instance()->CurrentLanguage(), LanguageCode::HI);
    EXPECT_EQ(pre, std::vector<LanguageCode>{LanguageCode::HI});
    EXPECT_EQ(post, 1);

    selector->OnSelectLanguage(5);
    selector->OnSelectLanguage(-1);
    EXPECT_EQ(Localization::Instance()->CurrentLanguage(), LanguageCode::HI);
    EXPECT_EQ(post, 1);
}

// A change made in code moves both selectors' highlight, and listeners hear it once.
TEST_F(InhouseLanguageSelectorTest, ChangeFromCodeWithTwoSelectorsFiresEachEventOnce) {
    LanguageSelector* a = Selector("RowA");
    LanguageSelector* b = Selector("RowB");
    RunFrames(2);
    pre.clear();
    post = 0;
    Localization::Instance()->SetCurrentLanguage(LanguageCode::UR);
    EXPECT_EQ(a->languageSelector->Index(), 2);
    EXPECT_EQ(b->languageSelector->Index(), 2);
    EXPECT_EQ(pre, std::vector<LanguageCode>{LanguageCode::UR});
    EXPECT_EQ(post, 1);

    // A tap on the second row: one change too.
    pre.clear();
    post = 0;
    EventSystem::SendClick(b->languageSelector->m_TabChildren[4]->gameObject());
    EXPECT_EQ(Localization::Instance()->CurrentLanguage(), LanguageCode::FIL);
    EXPECT_EQ(a->languageSelector->Index(), 4);
    EXPECT_EQ(pre, std::vector<LanguageCode>{LanguageCode::FIL});
    EXPECT_EQ(post, 1);

    // Switched off, a selector no longer follows.
    a->gameObject()->SetActive(false);
    Localization::Instance()->SetCurrentLanguage(LanguageCode::EN);
    EXPECT_EQ(a->languageSelector->Index(), 4);
    EXPECT_EQ(b->languageSelector->Index(), 0);
}

} // namespace
