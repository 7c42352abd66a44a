/*
 * Opens the leaderboard screen in the test scene and gives its tests known data and ways to read
 * the rows back. Full replies come from two parallel tables indexed by board type, so the text in
 * a row tells which list it was filled from. A test calls Serve first and Loaded second, because
 * Loaded waits for the first poll to be answered and then steps frames until the pages are filled.
 * The row helpers go through view, so they work only once Open has set it.
 */
#pragma once
// The leaderboard screen opened from its template against the loopback server, with helpers
// to build "GetScore5" replies and read a page's rows.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RankingsFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "core/Utf16.h"
#include "core/ZDUtiles.h"
#include "rankings/ScoreReplay.h"

// The position is the LeaderboardType value, so the order must follow that enum. Two lists feed
// two types each: "week_scores" at 3 and 14, "goal_scores" at 10 and 11. kBoardTags repeats its
// tag at the same places, because FullReply writes such a key twice and the later write stays.
inline const char* const kBoardKeys[kLeaderboardTypes] = {
    "overall_scores", "country_scores", "day_scores", "week_scores", "month_scores", "easy_scores",
    "medium_scores", "hard_scores", "competition_scores", "like_scores", "goal_scores", "goal_scores",
    "friends_scores", "week_friends_scores", "week_scores", "week_country_scores"};

// A short tag per board (names stay below the 15-character cut).
inline const char* const kBoardTags[kLeaderboardTypes] = {"ov", "cn", "dy", "wk", "mo", "ea", "me", "ha",
                                                          "cp", "li", "go", "go", "fr", "wf", "wk", "wc"};

// n records named prefix + i with ids prefix + i.
inline nlohmann::json Records(int n, const std::string& prefix) {
    // Starting from an explicit array keeps n = 0 an empty list instead of a JSON null.
    auto list = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"name", prefix + std::to_string(i)}, {"score", 1000 - i}, {"guid", prefix + std::to_string(i)},
                        {"facebookID", ""}, {"country_code", "US"}});
    return list;
}

// Every board with `rows` records named after its tag ("dy-0", "dy-1", ...).
inline nlohmann::json FullReply(int rows) {
    // Each rank is a different number, so a label that shows another board's rank is caught.
    nlohmann::json j = {{"succeed", true}, {"rank", 7}, {"country_rank", 8}, {"day_rank", 9}, {"week_rank", 10},
                        {"week_score", 55}, {"month_rank", 11}, {"easy_rank", 1}, {"medium_rank", 2}, {"hard_rank", 3},
                        {"like_rank", 12}, {"goal_rank", 13}, {"friends_rank", 14}, {"week_friends_rank", 15},
                        {"week_country_rank", 16}, {"country_code", "US"}};
    for (int t = 0; t < kLeaderboardTypes; ++t) j[kBoardKeys[t]] = Records(rows, std::string(kBoardTags[t]) + "-");
    return j;
}

class LeaderboardFixture : public RankingsFixture {
protected:
    LeaderBoardView2* view = nullptr;
    const std::string page = "GetScore5";

    // The ASSERT macros return from the function they stand in, which is why it returns void and
    // fills view instead of returning it.
    void Open() {
        auto* screen = GuiManager::SetGui("DriftKingBoard", "");
        ASSERT_NE(screen, nullptr);
        view = screen->GetComponent<LeaderBoardView2>();
        ASSERT_NE(view, nullptr);
        Frame();
    }
    void Serve(const std::string& body) { http.On(Path(page), LoopbackReply::Ok(body)); }
    // dump() gives a single line, so the text added after it is a second line that is not JSON.
    void Serve(const nlohmann::json& reply) { Serve(reply.dump() + "\nsecond line"); }
    // Opens the screen and lets the first poll answer and every page fill.
    void Loaded() {
        Open();
        ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= 1; }));
        Settle();
        Run(0.0);
        // Pages fill one per frame, so 20 frames cover the 16 listed boards with some to spare.
        for (int i = 0; i < 20; ++i) Frame();
    }
    engine::GameObject* Page(LeaderboardType type) {
        return view->difficultyButtons[static_cast<std::size_t>(type)]->offset.get();
    }
    std::vector<LeaderBoardItemIcon*> Rows(LeaderboardType type) {
        return Page(type)->GetComponentsInChildren<LeaderBoardItemIcon>(false);
    }
    static UILabelDynamic* Cell(LeaderBoardItemIcon* row, const char* name) {
        return ZDUtiles::findChildByName<UILabelDynamic>(row->gameObject(), name, false);
    }
    static std::string Text(LeaderBoardItemIcon* row, const char* name) { return Cell(row, name)->TextKey(); }
    static std::shared_ptr<engine::Texture> Face(LeaderBoardItemIcon* row) {
        return row->uiTex && row->uiTex->material() ? row->uiTex->material()->mainTexture() : nullptr;
    }
    static std::shared_ptr<engine::Texture> Flag(LeaderBoardItemIcon* row) {
        return row->flag && row->flag->material() ? row->flag->material()->mainTexture() : nullptr;
    }
    static std::shared_ptr<engine::Texture> FlagOf(const std::string& code) {
        return engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_" + code);
    }
};
