/*
 * Opens the cone challenge board against a loopback server and checks the form it posts and the
 * rows it draws from the reply. The view polls by itself and holds the last reply with the scores
 * of all three difficulties, so a change of tab draws from memory while an unchanged reply draws
 * nothing. Tests register the answer, open the screen, wait for the poll with Polled, and then
 * read labels out of the view's child rows.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "core/ZDUtiles.h"
#include "engine/Transform.h"
#include "rankings/LeaderBoardDifficultyButton.h"
#include "rankings/LeaderBoardView.h"
#include "ui/Translations.h"

namespace {

// Scores fall from 50 in list order, and the prefix marks the difficulty, so a cell that reads
// "h0" proves that the hard list was drawn. Even entries have an empty country code.
nlohmann::json Cones(int n, const std::string& prefix) {
    auto list = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"name", prefix + std::to_string(i)}, {"score", 50 - i}, {"guid", prefix + std::to_string(i)},
                        {"country_code", i % 2 ? "DE" : ""}});
    return list;
}

// The three ranks differ, 4, 0 and 9, so the rank label shows which difficulty it was taken from.
nlohmann::json ConeReply(int easy, int medium, int hard) {
    return {{"succeed", true},     {"easy_rank", 4},          {"medium_rank", 0},         {"hard_rank", 9},
            {"country_code", "US"}, {"easy_scores", Cones(easy, "e")}, {"medium_scores", Cones(medium, "m")},
            {"hard_scores", Cones(hard, "h")}};
}

class ConeBoardTest : public RankingsFixture {
protected:
    LeaderBoardView* view = nullptr;
    const std::string page = "GetScore5";

    void Open() {
        auto* screen = GuiManager::SetGui("ConeChallengeBoard", "");
        ASSERT_NE(screen, nullptr);
        view = screen->GetComponentInChildren<LeaderBoardView>();
        ASSERT_NE(view, nullptr);
        Frame();
    }
    // The number is the total since the test began, so a second wait passes 2 and not 1.
    void Polled(int times) {
        ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= times; }));
        Settle();
        Frame();
    }
    int Rows() const { return view->transform()->childCount(); }
    std::string Cell(int row, const char* name) const {
        auto* go = view->transform()->GetChild(row)->gameObject();
        return ZDUtiles::findChildByName<UILabelDynamic>(go, name, false)->TextKey();
    }
};

TEST_F(ConeBoardTest, PostsTheConeCountsInOrderAndRendersTheDifficultyShown) {
    PlayerPrefsWrapper::SetInt("ConeEasyCount", 7);
    PlayerPrefsWrapper::SetInt("ConeMediumCount", 12);
    PlayerPrefsWrapper::SetInt("ConeHardCount", 4);
    PlayerPrefsWrapper::SetInt("ConeMultiCount", 3);
    http.On(Path(page), LoopbackReply::Ok(ConeReply(12, 2, 5).dump() + "\nsecond line"));
    Open();
    Polled(1);
    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"app", "score", "easy_score", "medium_score", "hard_score",
                                                            "multi_score", "limit", "bundle", "version"}));
    EXPECT_EQ(sent[0].Field("app"), "Tolmek");
    // Each quotient is cut to an integer before the sum: 2 + 0 + 1 + 1. Adding the fractions first
    // would give 5.93 and a different score.
    EXPECT_EQ(sent[0].Field("score"), "4");   // 12 / 5 + 7 / 10 + 4 / 3 + 3 / 2
    // The limit goes to the server only. The view draws as many rows as the reply holds, here 12.
    EXPECT_EQ(sent[0].Field("limit"), "10");
    EXPECT_EQ(sent[0].Field("version"), "5");
    // Twelve easy records: twelve rows, "Your Rank: 4" in the easy colour.
    EXPECT_EQ(Rows(), 12);
    EXPECT_EQ(Cell(11, "idLabel"), "12");
    EXPECT_EQ(view->rankLabel->TextKey(), "Your Rank: 4");
    EXPECT_EQ(view->rankLabel->color(), view->playerEasyItemColor);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedDifficultyText", ""), "Easy");

    // The hard tab re-renders at once from the reply held: five rows, the twelve less seven.
    auto* hard = engine::GameObject::Find("ConeChallengeBoard/tabs/Hard");
    ASSERT_NE(hard, nullptr);
    hard->GetComponent<leaderBoardDifficultyButton>()->OnClick();
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(Cell(0, "playerlabel"), "h0");
    EXPECT_EQ(view->rankLabel->TextKey(), "Your Rank: 9");
    EXPECT_TRUE(hard->transform()->Find("tab_on")->gameObject()->activeSelf());
    // The next identical reply renders nothing: rows moved by hand stay where they are.
    view->transform()->GetChild(0)->gameObject()->SetName("kept");
    Run(2.5);
    Polled(2);
    EXPECT_EQ(view->transform()->GetChild(0)->gameObject()->name(), "kept");
    // Medium: a rank of 0 is shown as 0.
    view->SetDifficulty("Medium");
    EXPECT_EQ(view->rankLabel->TextKey(), "Your Rank: 0");
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ConeBoardTest, TheOwnRankReadsInTheCurrentLanguage) {
    http.On(Path(page), LoopbackReply::Ok(ConeReply(3, 0, 0).dump()));
    Open();
    Polled(1);
    const struct {
        LanguageCode language;
        const char* rank;
    } cases[] = {{LanguageCode::AR, "ترتيبك: 4"}, {LanguageCode::ES, "Tu puesto: 4"}, {LanguageCode::EN, "Your Rank: 4"}};
    for (const auto& c : cases) {
        Translations::SetCurrentLanguage(c.language);
        // Setting the language alone is not relied on to redraw the label. The view has to leave
        // Easy and come back, which brings the easy rank 4 again. English is last in the table and
        // so is the language left set.
        view->SetDifficulty("Hard");   // a change of tab draws the board again
        view->SetDifficulty("Easy");
        EXPECT_EQ(view->rankLabel->TextKey(), c.rank);
    }
}

TEST_F(ConeBoardTest, NamesAreCutAtTenUnitsNeverInsideAPairAndRowsSlideToTheirPlaces) {
    // The second name is eleven UTF-16 units long. A plain cut at ten would keep the first half of
    // the car's surrogate pair, so the whole character goes and nine letters remain.
    auto reply = ConeReply(2, 0, 0);
    reply["easy_scores"][0]["name"] = "Abcdefghijklmno";
    reply["easy_scores"][1]["name"] = "Abcdefghi\xF0\x9F\x9A\x97";   // nine letters and a car (two units)
    http.On(Path(page), LoopbackReply::Ok(reply.dump()));
    Open();
    Polled(1);
    EXPECT_EQ(view->scores[0].name, "Abcdefghij");
    EXPECT_EQ(Cell(0, "playerlabel"), "Abcdefghij");
    EXPECT_EQ(Cell(1, "playerlabel"), "Abcdefghi") << "the pair is not split";
    // New rows start at the origin and move one world unit a second to their slots.
    auto* second = view->transform()->GetChild(1);
    Run(0.1, 0.05);
    EXPECT_LT(second->localPosition().y, 0.0f);
    Run(3.0);
    EXPECT_NEAR(second->localPosition().y, -view->cellSize.y, 1e-3f);

    // A reply that does not read leaves the rows; an empty one waits.
    http.On(Path(page), LoopbackReply::Ok("{\"easy_scores\": 5}"));
    Run(2.5);
    Polled(2);
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(log.Contains("does not read"));
}

} // namespace
