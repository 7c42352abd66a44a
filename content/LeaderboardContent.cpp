#include "content/LeaderboardContent.h"

#include <memory>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "garage/CarIcon.h"
#include "multiplayer/JoinWatchButton.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "rankings/CompetitionBoard.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/LeaderBoardChange.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardOnSelect.h"
#include "rankings/LeaderBoardView2.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;
constexpr int kCarIcons = 6;
const std::string kTheme = "theme1/HD/";

const char* const kTypeNames[kLeaderboardTypes] = {
    "Overall", "Country", "Daily", "Weekly", "Monthly", "Easy", "Medium", "Hard",
    "Competition", "Likes", "Goals", "Scores", "Friends", "WeeklyFriends", "WeeklyOverall", "WeeklyCountry"};

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(engine::Vector3(x, y, 0.0f));
    return go;
}

UILabelDynamic* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float x = 0.0f,
                      float y = 0.0f) {
    auto* label = Node(parent, name, x, y)->AddComponent<UILabelDynamic>();
    label->SetTextKey(text);
    return label;
}

void Tappable(engine::GameObject* go, float w, float h) {
    go->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(w, h, 0.0f);
}

// A toggle-style button: its selected look and its unselected "_d" look.
void Looks(engine::GameObject* button, const std::string& name) {
    Node(button, name + "_on");
    Node(button, name + "_d")->SetActive(false);
}

std::shared_ptr<engine::Asset> Picture(int w, int h, engine::Color a, engine::Color b) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y * w + x)] = y < h / 2 ? a : b;
    picture->SetPixels(pixels);
    return picture;
}

void RegisterPictures() {
    engine::Resources::RegisterAsset(kTheme + "Profile", [] {
        return Picture(64, 64, engine::Color(0.55f, 0.6f, 0.7f, 1.0f), engine::Color(0.3f, 0.35f, 0.45f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "Profile1", []() -> std::shared_ptr<engine::Asset> {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
        material->SetMainTexture(engine::Resources::Load<engine::Texture>(kTheme + "Profile"));
        return material;
    });
    engine::Resources::RegisterAsset(kTheme + "flags/flag_ZD", [] {
        return Picture(24, 16, engine::Color(0.9f, 0.9f, 0.9f, 1.0f), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    });
    float hue = 0.1f;
    for (const auto& code : LeaderboardFlagCodes()) {
        const engine::Color top(hue, 0.3f, 1.0f - hue, 1.0f), bottom(1.0f - hue, hue, 0.3f, 1.0f);
        engine::Resources::RegisterAsset(kTheme + "flags/flag_" + code, [=] { return Picture(24, 16, top, bottom); });
        hue += 0.12f;
    }
    engine::Resources::RegisterAsset(kTheme + "reward_credits", [] {
        return Picture(16, 16, engine::Color(0.95f, 0.8f, 0.2f, 1.0f), engine::Color(0.8f, 0.6f, 0.1f, 1.0f));
    });
    engine::Resources::RegisterAsset(kTheme + "reward_gold", [] {
        return Picture(16, 16, engine::Color(0.3f, 0.9f, 0.5f, 1.0f), engine::Color(0.1f, 0.7f, 0.3f, 1.0f));
    });
}

engine::GameObject* Row(engine::GameObject* page, int index) {
    auto* row = Node(page, "player_" + std::to_string(index), 0.0f, -40.0f * static_cast<float>(index));
    auto* icon = row->AddComponent<LeaderBoardItemIcon>();
    Label(row, "idLabel", "-", -260.0f);
    Node(row, "flag", -220.0f)->AddComponent<engine::UITexture>();
    auto* avatar = Node(row, "avatar", -180.0f);
    avatar->AddComponent<engine::UITexture>();
    Tappable(avatar, 36.0f, 36.0f);
    avatar->AddComponent<ButtonMessageParam>()->functionName = "LoadProfile";
    Label(row, "playerlabel", "-", -40.0f);
    Label(row, "scoreLabel", "-", 180.0f);
    Node(row, "fb", 230.0f)->AddComponent<engine::UITexture>();
    auto* join = Node(row, "joinWatch", 270.0f);
    Tappable(join, 60.0f, 30.0f);
    icon->avatar = avatar;
    icon->joinWatchButton = join->AddComponent<JoinWatchButton>();
    join->SetActive(false);
    return row;
}

engine::GameObject* BuildLeaderboard() {
    auto* root = Node(nullptr, "DriftKingBoard");
    auto* view = root->AddComponent<LeaderBoardView2>();
    auto* heading = Node(root, "headings", 0.0f, 260.0f);
    view->scoreLabelHeading = Label(heading, "scoreHeading", "Score", 180.0f)->gameObject();
    view->goalsLabelHeading = Label(heading, "goalsHeading", "Goals", 180.0f)->gameObject();
    view->goalsLabelHeading->SetActive(false);
    view->rankLabel = Label(root, "rankLabel", "-", -200.0f, 300.0f);
    view->xpLabel = Label(root, "xpLabel", "0", 200.0f, 300.0f);
    view->competitionTimeLabel = Label(root, "competitionTime", "", 0.0f, 330.0f);

    auto* reward = Node(root, "weeklyReward", 400.0f, 0.0f);
    view->rewardLabel1 = Label(reward, "reward1", "-", 0.0f, 40.0f);
    view->rewardLabel2 = Label(reward, "reward2", "-", 0.0f, 0.0f);
    view->rewardLabel3 = Label(reward, "reward3", "-", 0.0f, -40.0f);
    auto* icon = Node(reward, "rewardIcon", 60.0f, 0.0f);
    icon->AddComponent<engine::UITexture>();
    view->rewardIcon = icon->AddComponent<UITextureDynamic>();
    auto* claim = Node(reward, "claim", 0.0f, -90.0f);
    Tappable(claim, 100.0f, 40.0f);
    Label(claim, "claimLabel", "Claim");
    claim->SetActive(false);
    view->claimButton = claim;

    for (int source = 0; source < 2; ++source) {
        auto* button = Node(root, source == 0 ? "sourceZD" : "sourceZDG", -120.0f + 240.0f * static_cast<float>(source), 380.0f);
        Looks(button, "source");
        Tappable(button, 200.0f, 40.0f);
        auto* change = button->AddComponent<leaderBoardChange>();
        change->leaderGameType = source == 0 ? leaderBoardChange::LeaderGameType::ZD : leaderBoardChange::LeaderGameType::ZDG;
        change->leaderBoardView = view;
        (source == 0 ? view->zdButton : view->zdgButton) = change;
    }

    auto* tabs = Node(root, "tabs", -420.0f, 240.0f);
    auto* pages = Node(root, "pages", 0.0f, 200.0f);
    pages->AddComponent<engine::UIGrid>()->cellWidth = 640.0f;
    auto* carousel = pages->AddComponent<UIGridSelected>();
    carousel->name = "leaderboard";
    carousel->forwardOnSelect.push_back(root);
    view->grid = carousel;
    for (int type = 0; type < kLeaderboardTypes; ++type) {
        auto* tabGo = Node(tabs, std::string("tab") + kTypeNames[type], 0.0f, -30.0f * static_cast<float>(type));
        Looks(tabGo, "tab");
        Tappable(tabGo, 160.0f, 28.0f);
        auto* tab = tabGo->AddComponent<leaderBoardDifficultyButton2>();
        tab->lType = static_cast<LeaderboardType>(type);
        tab->leaderBoardView = view;
        tab->typeLabel = Label(tabGo, "typeLabel", kTypeNames[type]);
        auto* page = Node(pages, std::string("page") + kTypeNames[type], 640.0f * static_cast<float>(type));
        page->AddComponent<leaderBoardOnSelect>();
        for (int i = 0; i < LeaderBoardView2::kRowsPerPage; ++i) Row(page, i);
        tab->offset = page;
        view->difficultyButtons.push_back(tab);
    }
    auto* close = Node(root, "close", 440.0f, 380.0f);
    Tappable(close, 40.0f, 40.0f);
    auto* closeButton = close->AddComponent<ButtonMessageParam>();
    closeButton->target = root;
    closeButton->functionName = "Close";
    return root;
}

engine::GameObject* BuildProfilePopup() {
    auto* root = Node(nullptr, "FriendsViewProfile");
    auto* popup = root->AddComponent<FriendsViewProfile>();
    auto* avatar = Node(root, "avatar", -200.0f, 200.0f);
    popup->avatar = avatar->AddComponent<engine::UITexture>();
    popup->name = Label(root, "name", "Player", 0.0f, 240.0f);
    auto* table = Node(root, "content", 0.0f, 160.0f);
    auto* layout = table->AddComponent<engine::UITable>();
    layout->columns = 2;
    popup->offset = layout;
    const std::pair<const char*, engine::Ref<UILabelDynamic> FriendsViewProfile::*> labels[] = {
        {"level", &FriendsViewProfile::level},
        {"coins", &FriendsViewProfile::coins},
        {"gems", &FriendsViewProfile::gems},
        {"xp", &FriendsViewProfile::xp},
        {"goal_scored", &FriendsViewProfile::goal_scored},
        {"games_won", &FriendsViewProfile::games_won},
        {"win_percentage", &FriendsViewProfile::win_percentage},
        {"football_score", &FriendsViewProfile::football_score},
        {"football_goal_count", &FriendsViewProfile::football_goal_count},
        {"football_win", &FriendsViewProfile::football_win},
        {"football_lose", &FriendsViewProfile::football_lose},
        {"football_draw", &FriendsViewProfile::football_draw},
        {"football_highest_score", &FriendsViewProfile::football_highest_score},
        {"football_hot_trick", &FriendsViewProfile::football_hot_trick},
        {"football_save_goal", &FriendsViewProfile::football_save_goal},
        {"football_shame_goal", &FriendsViewProfile::football_shame_goal},
        {"football_pool_shot_goal", &FriendsViewProfile::football_pool_shot_goal},
        {"football_overtime_goal", &FriendsViewProfile::football_overtime_goal},
        {"football_long_goal", &FriendsViewProfile::football_long_goal},
        {"football_wall_walk", &FriendsViewProfile::football_wall_walk},
    };
    for (const auto& [name, field] : labels) popup->*field = Label(table, name, "0");
    auto* cars = Node(table, "cars");
    for (int i = 0; i < kCarIcons; ++i) {
        auto* car = Node(cars, "car" + std::to_string(i), 70.0f * static_cast<float>(i));
        car->AddComponent<engine::UITexture>();
        car->AddComponent<CarIcon>();
    }
    auto* replay = Node(root, "favoriteReplay", 200.0f, 200.0f);
    Tappable(replay, 120.0f, 80.0f);
    auto* picture = Node(replay, "button");
    picture->AddComponent<engine::UITexture>();
    picture->AddComponent<UITextureDynamic>();
    auto* play = replay->AddComponent<ButtonMessageParam>();
    play->target = root;
    play->functionName = "ViewReplay";
    popup->favoriteReplay = replay;
    return root;
}

engine::GameObject* BuildCompetitionBoard() {
    auto* root = Node(nullptr, "CompetitionBoard");
    root->AddComponent<CompetitionBoard>();
    return root;
}

} // namespace

const std::vector<std::string>& LeaderboardFlagCodes() {
    static const std::vector<std::string> codes = {"US", "GB", "DE", "FR", "EG", "SA", "AE", "IR"};
    return codes;
}

void RegisterLeaderboardContent() {
    RegisterPictures();
    engine::Resources::RegisterTemplate("DriftKingBoard", &BuildLeaderboard);
    engine::Resources::RegisterTemplate("FriendsViewProfile", &BuildProfilePopup);
    engine::Resources::RegisterTemplate("CompetitionBoard", &BuildCompetitionBoard);
}

} // namespace content
