/*
 * Drives the leaderboard screen: it polls the scores of one of two bundles, keeps the last
 * readable reply and spreads it over the tabs' pages. ChangeSource picks the bundle, startLoading
 * shows the stored reply, and DoFill then polls and calls DoFilling when the text changes.
 * DoFilling parses into replay, updates the rank and headings, and restarts loadAllScores, which
 * fills one page per frame. Room and friend data arrive separately through checkChange, which runs
 * the same page pass again so that the join buttons follow them.
 */
#include "rankings/LeaderBoardView2.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/GameData.h"
#include "rankings/CompetitionManager.h"
#include "rankings/LeaderBoardChange.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/WeeklyCompetition.h"
#include "social/ChatManager.h"
#include "startup/ScoreConfig.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

engine::Ref<LeaderBoardView2> LeaderBoardView2::instance;
double LeaderBoardView2::HttpTimeoutSeconds = 15.0;

namespace {

void SetCell(engine::GameObject* row, const char* name, const std::string& text, engine::Color color) {
    if (auto* label = ZDUtiles::findChildByName<UILabelDynamic>(row, name, false)) {
        label->SetTextKey(text);
        label->SetColor(color);
    }
}

void SetLabel(const engine::Ref<UILabelDynamic>& label, const std::string& text) {
    if (label) label->SetTextKey(text);
}

} // namespace

// These strings are the names that StartRoutine and StopRoutine use below, so a renamed routine
// must change in both places.
LeaderBoardView2::LeaderBoardView2() {
    RegisterMessage("OnSelectItem", &LeaderBoardView2::OnSelectItem);
    RegisterMessage("Close", &LeaderBoardView2::Close);
    RegisterRoutine("DoFill", &LeaderBoardView2::DoFill);
    RegisterRoutine("loadAllScores", &LeaderBoardView2::loadAllScores);
}

void LeaderBoardView2::OnCreate() {
    instance = this;
    bundleToUse = GameConfig::bundleIdentifier();
}

void LeaderBoardView2::OnStart() {
    if (GameConfig::bundleIdentifier() == kZDGBundle)
        ChangeToZDG();
    else
        ChangeToZD();
}

void LeaderBoardView2::OnDestroyed() {
    StopRoutine("DoFill");
    // The shared reference is cleared just when it still points here; another board that has since
    // registered itself keeps its place.
    if (instance.get() == this) instance = nullptr;
}

void LeaderBoardView2::OnFrame() {
    // The label is refreshed once more than a second has gathered, and the surplus is dropped.
    // With 0.4 s frames the sum reads 0.4, 0.8, 1.2, so the third frame updates it and counting
    // restarts at 0.
    elapsed += engine::Time::deltaTime();
    if (elapsed <= 1.0f) return;
    elapsed = 0.0f;
    SetLabel(competitionTimeLabel, CompetitionManager::updateCompetitionTime());
}

void LeaderBoardView2::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(rankLabel);
    map.Remap(xpLabel);
    map.Remap(scoreLabelHeading);
    map.Remap(goalsLabelHeading);
    map.Remap(claimButton);
    map.Remap(rewardLabel1);
    map.Remap(rewardLabel2);
    map.Remap(rewardLabel3);
    map.Remap(rewardIcon);
    map.Remap(zdButton);
    map.Remap(zdgButton);
    map.Remap(competitionTimeLabel);
    // Taken by reference so the remap changes the stored entries and not a copy of each.
    for (auto& tab : difficultyButtons) map.Remap(tab);
}

void LeaderBoardView2::ChangeToZD() { ChangeSource(false); }

void LeaderBoardView2::ChangeToZDG() { ChangeSource(true); }

// Polling stops before bundleToUse changes, because DoFill picks the storage key after its wait. A
// late reply for the old bundle would otherwise be stored under the new bundle's key and drawn as
// its scores.
void LeaderBoardView2::ChangeSource(bool zdg) {
    StopRoutine("DoFill");
    clearAll();
    if (zdButton) zdButton->doSelect(!zdg);
    if (zdgButton) zdgButton->doSelect(zdg);
    bundleToUse = zdg ? kZDGBundle : kZDBundle;
    startLoading();
}

// Each source has its own key, so switching between them can show that source's last reply at
// once. A bundle other than kZDGBundle falls to the plain key.
std::string LeaderBoardView2::storeInPrefKey() const {
    return bundleToUse == kZDGBundle ? "DownloadedScoresTextZDG" : "DownloadedScoresText";
}

// A stored reply is drawn before the first request is answered. Text that no longer parses is
// dropped, which makes DoFilling show the loading indicator instead. The poll is started last, so
// its first comparison is made against the text already on screen.
void LeaderBoardView2::startLoading() {
    downloadedScoresText = PlayerPrefsWrapper::GetString(storeInPrefKey(), "");
    if (!downloadedScoresText.empty() && !ReadScoreReply(downloadedScoresText)) {
        Debug::LogError("LeaderBoardView2 : the stored scores do not read; waiting for the server");
        downloadedScoresText.clear();
    }
    DoFilling();
    StopRoutine("DoFill");
    www = nullptr;
    StartRoutine("DoFill");
}

engine::Routine LeaderBoardView2::DoFill() {
    while (true) {
        engine::WebForm form;
        form.AddField("guid", PlayerPrefsWrapper::GetString("GUI", ""));
        form.AddField("userID", ConfigFile::UserId());
        form.AddField("bundle", bundleToUse);
        form.AddField("version", 5);
        const std::string url = ConfigFile::SERVER_URL() + "GetScore5";
        www = RequestManager::Get(url, form);
        www->SetTimeout(HttpTimeoutSeconds);
        www->SetConnectTimeout(HttpTimeoutSeconds);
        Debug::Log("Requesting server for " + url);
        // Held locally because startLoading may clear www while this request is still waiting.
        auto request = www;
        co_await request->Send();
        if (!request->error().empty()) {
            // A failed request changes nothing on screen; the loop waits kPollSeconds and asks
            // again.
            Debug::LogError(request->error());
        } else if (!request->text().empty() && request->text() != downloadedScoresText) {
            // Parsed before it is kept, so an unreadable reply replaces neither the shown text nor
            // the stored one. DoFilling counts on this when it parses the held text again.
            if (!ReadScoreReply(request->text())) {
                Debug::LogError("LeaderBoardView2 : the scores reply does not read; kept what is shown");
            } else {
                downloadedScoresText = request->text();
                PlayerPrefsWrapper::SetString(storeInPrefKey(), downloadedScoresText);
                DoFilling();
                co_await engine::WaitForEndOfFrame();
            }
        }
        www = nullptr;
        co_await engine::WaitForSeconds(kPollSeconds);
    }
}

// With no text held, the indicator goes up and the rows are left alone. Otherwise guid and myColor
// are set before ApplyBoard and the page pass, which color the rank and the player's own rows with
// them. A page pass still under way is stopped and begun again from the first tab, so every page
// comes from the new reply.
void LeaderBoardView2::DoFilling() {
    leaderBoardDifficultyButton2::DoSelect();
    if (downloadedScoresText.empty()) {
        auto* indicator = GuiManager::ShowLoadingTopPlayers(gameObject());
        if (indicator) GuiManager::PushGui(indicator, ZDUtiles::getMainParent(gameObject())->name());
        return;
    }
    GuiManager::DestroyLastProgress();
    replay = ReadScoreReply(downloadedScoresText);
    if (!replay) return;   // stored texts were read before they were kept
    guid = ConfigFile::UserId();
    country = replay->country_code;
    myColor = playerEasyItemColor;
    ApplyBoard(true);
    StopRoutine("loadAllScores");
    StartRoutine("loadAllScores");
}

// The player's own figure for a board. Most boards read the local profile and give "0" when none
// is loaded, while the weekly ones read week_score from the last reply. Competition gives an empty
// text.
std::string LeaderBoardView2::OwnValue(LeaderboardType type) const {
    const GameData* data = GameData::Current();
    const auto profile = [&](int GameDataTotals::*field) { return data ? std::to_string(data->*field) : "0"; };
    switch (type) {
    case LeaderboardType::Overall:
    case LeaderboardType::Country:
    case LeaderboardType::Likes:
    case LeaderboardType::Friends: return profile(&GameDataTotals::MYXP);
    case LeaderboardType::Daily: return profile(&GameDataTotals::day_xp);
    case LeaderboardType::Monthly: return profile(&GameDataTotals::month_xp);
    case LeaderboardType::Easy: return profile(&GameDataTotals::ConeEasyCount);
    case LeaderboardType::Medium: return profile(&GameDataTotals::ConeMediumCount);
    case LeaderboardType::Hard: return profile(&GameDataTotals::ConeHardCount);
    case LeaderboardType::Goals: return profile(&GameDataTotals::GoalsCount);
    case LeaderboardType::Scores: return profile(&GameDataTotals::GoalCount);
    case LeaderboardType::Weekly:
    case LeaderboardType::WeeklyFriends:
    case LeaderboardType::WeeklyOverall:
    case LeaderboardType::WeeklyCountry: return replay ? std::to_string(replay->week_score) : "0";
    case LeaderboardType::Competition: break;
    }
    return "";
}

// takeScores is true when a new reply has come and false on a mere tab change, in which case
// scores keeps the records it had. For Competition the rank and xp label also stay as they were,
// and just the headings and the rank label are redrawn.
void LeaderBoardView2::ApplyBoard(bool takeScores) {
    const bool goals = lType == LeaderboardType::Goals;
    if (scoreLabelHeading) scoreLabelHeading->SetActive(!goals);
    if (goalsLabelHeading) goalsLabelHeading->SetActive(goals);
    if (replay && lType != LeaderboardType::Competition) {
        if (takeScores) {
            // A board type without a record list yields null here and becomes an empty list.
            const auto* records = BoardRecords(*replay, lType);
            scores = records ? *records : std::vector<ScoreRecord>{};
        }
        // When the reply has no rank for this type, the previous number stays.
        rank = BoardRank(*replay, lType).value_or(rank);
        SetLabel(xpLabel, OwnValue(lType));
    }
    ShowRank();
}

// Ranks start at 1, so 0 or less counts as unranked and shows "-".
void LeaderBoardView2::ShowRank() {
    if (!rankLabel) return;
    rankLabel->SetTextKey(rank <= 0 ? "-" : std::to_string(rank));
    rankLabel->SetColor(myColor);
}

void LeaderBoardView2::SetLType(LeaderboardType type) {
    if (type == lType) return;
    lType = type;
    ApplyBoard(false);
}

// Filling one tab per frame spreads the cost of the rows. The tab list is copied, so a change to
// difficultyButtons during a wait cannot upset the loop, and replay is tested again after each
// wait because it may have been replaced or emptied. The records are looked up afresh for each
// tab, so no pointer into an old reply lives across a frame.
engine::Routine LeaderBoardView2::loadAllScores() {
    if (!replay) co_return;
    const auto tabs = difficultyButtons;
    for (const auto& tab : tabs) {
        if (!replay) co_return;
        if (tab) loadScores(tab->offset.get(), BoardRecords(*replay, tab->lType));
        co_await engine::WaitForEndOfFrame();
    }
}

// A missing or empty list resets the page to placeholders, so it does not go on showing an earlier
// board's players.
void LeaderBoardView2::loadScores(engine::GameObject* page, const std::vector<ScoreRecord>* records) {
    if (!page) return;
    if (!records || records->empty()) {
        clearAll(page);
        return;
    }
    const auto rows = page->GetComponentsInChildren<LeaderBoardItemIcon>(false);
    // The smallest of the three limits keeps the index within both the records and the rows.
    const std::size_t count = std::min({records->size(), rows.size(), static_cast<std::size_t>(kRowsPerPage)});
    for (std::size_t i = 0; i < count; ++i) {
        // Worked on as a copy, so cutting the name leaves the full one in replay.
        ScoreRecord record = (*records)[i];
        LeaderBoardItemIcon* row = rows[i];
        engine::GameObject* go = row->gameObject();
        const engine::Color color = record.guid == guid ? myColor : notPlayerItemColor;
        record.name = CutName(record.name, MaxNameLength);
        SetCell(go, "scoreLabel", std::to_string(record.score), color);
        SetCell(go, "playerlabel", record.name, color);
        SetCell(go, "idLabel", std::to_string(i + 1), color);
        if (!row->flag) row->fillFlag();
        LeaderBoardItemIcon::ShowPicture(row->flag.get(), LeaderBoardItemIcon::FlagPicture(record.country_code));
        go->SetName("player_" + std::to_string(i));
        row->lview = this;
        row->CurrentProfileId = record.getGuid();
        row->facebookId = record.facebookID;
        row->LoadAvatarFor(record.guid);
        row->SetFBIcon();
        if (auto* panel = go->GetComponent<engine::UIPanel>()) engine::Destroy(panel);
        updateJoinWatchButton(row, record);
    }
}

void LeaderBoardView2::OnActivated() {
    if (!NetworkLobby::UseWebRooms) return;
    // The callback holds a reference it can test, not a bare this, since the room list may arrive
    // after the board is gone.
    engine::Ref<LeaderBoardView2> self = this;
    NetworkLobby::DoFetchingWebRooms(this, [self] {
        if (self) self->checkChange();
    });
}

void LeaderBoardView2::OnDeactivated() {
    NetworkLobby::StopFetchingWebRooms(this);
    ChatClient* client = ChatManager::Client();
    if (friends.empty() || !client) return;
    client->RemoveFriends(friends);
    // Emptied too, so a board enabled again asks for their statuses again.
    friends.clear();
}

// The rooms are refreshed before the page pass restarts, because updateJoinWatchButton searches
// these lists for each row.
void LeaderBoardView2::checkChange() {
    if (NetworkLobby::UseWebRooms)
        NetworkLobby::getSortedRoomsList(webRooms, "");
    else
        NetworkLobby::getSortedRoomsList(rooms, "");
    checkFriends();
    StopRoutine("loadAllScores");
    StartRoutine("loadAllScores");
}

// Asks the chat for the status of players it has not been asked about yet. The set starts with the
// known friends, and insert succeeds just for a new id, so duplicates across boards drop out: with
// A and B known, records B, C, C add a single C.
void LeaderBoardView2::checkFriends() {
    if (!replay) return;
    ChatClient* client = ChatManager::Client();
    if (!client) {
        Debug::LogError("chat is nut ready ");
        return;
    }
    std::vector<std::string> added;
    // The set holds views into the strings of friends, so friends must not grow until the loop is
    // done.
    std::unordered_set<std::string_view> known(friends.begin(), friends.end());
    for (const auto* list : {&replay->overall_scores, &replay->country_scores, &replay->day_scores,
                             &replay->like_scores, &replay->month_scores, &replay->goal_scores,
                             &replay->easy_scores, &replay->medium_scores, &replay->hard_scores}) {
        for (const auto& record : *list) {
            const std::string& id = record.getGuid();
            if (known.insert(id).second) added.push_back(id);
        }
    }
    if (added.empty()) return;
    client->AddFriends(added);
    friends.insert(friends.end(), added.begin(), added.end());
}

namespace {

// A room a friend can be followed into: seats free and its game running.
bool RoomOpenToJoin(int players, int maxPlayers, const PropertyTable& properties) {
    // With 3 of 4 seats taken and the game running this is true; at 4 of 4 it is false. A room
    // without the property counts as not playing.
    return players < maxPlayers && PropertyOr<bool>(properties, "gameIsPlaying", false);
}

} // namespace

// Joins two sources: the chat status says that the player is in a game and carries the room's name
// as its message, and the room list tells whether that room can be entered. The button gets a room
// when both agree. Without a chat client there is no status, so the button stays hidden.
void LeaderBoardView2::updateJoinWatchButton(LeaderBoardItemIcon* row, const ScoreRecord& record) {
    if (!row || !row->joinWatchButton) return;
    const ChatManager* chat = ChatManager::Instance;
    const ChatStatus* status = nullptr;
    if (chat && chat->chatClient) {
        const auto it = chat->playingOnline.find(record.getGuid());
        if (it != chat->playingOnline.end()) status = &it->second;
    }
    // Not Playing, an unlisted, full or finished room: hidden, never left as it was.
    row->HideJoinWatchButton();
    if (!status || status->status != ChatStatus::kPlaying || status->message.empty()) return;
    const std::string& name = status->message;
    if (NetworkLobby::UseWebRooms) {
        const auto it = std::find_if(webRooms.begin(), webRooms.end(),
                                     [&](const auto& r) { return r->GameId == name; });
        if (it != webRooms.end() &&
            RoomOpenToJoin((*it)->ActorNr, (*it)->CreateOptions.MaxPlayers, (*it)->CreateOptions.CustomProperties))
            row->joinWatchButton->SetRoom(it->get());
    } else {
        const auto it = std::find_if(rooms.begin(), rooms.end(),
                                     [&](const auto& r) { return r->name == name; });
        if (it != rooms.end() && RoomOpenToJoin((*it)->playerCount, (*it)->maxPlayers, (*it)->customProperties))
            row->joinWatchButton->SetRoom(it->get());
    }
}

void LeaderBoardView2::clearAll() {
    for (const auto& tab : difficultyButtons)
        if (tab) clearAll(tab->offset.get());
}

// The row objects stay, ready for loadScores to fill again; their texts become "-" and their
// pictures the default flag and face.
void LeaderBoardView2::clearAll(engine::GameObject* page) {
    if (!page) return;
    for (auto* row : page->GetComponentsInChildren<LeaderBoardItemIcon>(false)) {
        auto* go = row->gameObject();
        for (const char* cell : {"scoreLabel", "playerlabel", "idLabel"}) SetCell(go, cell, "-", notPlayerItemColor);
        if (!row->flag) row->fillFlag();
        if (row->flag) LeaderBoardItemIcon::ShowPicture(row->flag.get(), LeaderBoardItemIcon::FlagPicture(""));
        row->SetAvatar(LeaderBoardItemIcon::DefaultFace());
    }
}

// Friends rewards are coins under the default icon, while the overall and country ones are gems
// under "reward_gold". The claim button appears when last week's rewards for that board exist. For
// any other type the amounts stay unset, so the labels read "-", the button is hidden and the
// shared selection becomes empty.
void LeaderBoardView2::SetRewards(LeaderboardType type) {
    struct Amounts {
        int a, b, c;
    };
    std::optional<Amounts> amounts;
    std::string icon = "reward_credits";
    bool claim = false;
    std::string selected;
    switch (type) {
    case LeaderboardType::WeeklyFriends:
        amounts = Amounts{ScoreConfig::weeklyFriends_1_coins, ScoreConfig::weeklyFriends_2_coins,
                          ScoreConfig::weeklyFriends_3_coins};
        claim = WeeklyCompetition::lastWeekFriendsRewards.has_value();
        selected = "friends";
        break;
    case LeaderboardType::WeeklyOverall:
        amounts = Amounts{ScoreConfig::weeklyOverall_1_gems, ScoreConfig::weeklyOverall_2_gems,
                          ScoreConfig::weeklyOverall_3_gems};
        icon = "reward_gold";
        claim = WeeklyCompetition::lastWeekOverallRewards.has_value();
        selected = "overall";
        break;
    case LeaderboardType::WeeklyCountry:
        amounts = Amounts{ScoreConfig::weeklyCountry_1_gems, ScoreConfig::weeklyCountry_2_gems,
                          ScoreConfig::weeklyCountry_3_gems};
        icon = "reward_gold";
        claim = WeeklyCompetition::lastWeekCountryRewards.has_value();
        selected = "country";
        break;
    default: break;
    }
    SetLabel(rewardLabel1, amounts ? std::to_string(amounts->a) : "-");
    SetLabel(rewardLabel2, amounts ? std::to_string(amounts->b) : "-");
    SetLabel(rewardLabel3, amounts ? std::to_string(amounts->c) : "-");
    if (rewardIcon) rewardIcon->SetFile(icon);
    if (claimButton) claimButton->SetActive(claim);
    WeeklyCompetition::selected = selected;
}

// The item is a tab's page, matched by the object its offset points to. The type is switched
// before the tab buttons are refreshed, and an item that belongs to no tab changes nothing.
void LeaderBoardView2::OnSelectItem(engine::GameObject* item) {
    if (!item) return;
    for (const auto& tab : difficultyButtons) {
        if (tab && tab->offset.get() == item) {
            SetLType(tab->lType);
            leaderBoardDifficultyButton2::DoSelect();
            return;
        }
    }
}

// Destroys the topmost parent, so the whole screen goes and not just this object.
void LeaderBoardView2::Close() { engine::Destroy(ZDUtiles::getMainParent(gameObject())); }
