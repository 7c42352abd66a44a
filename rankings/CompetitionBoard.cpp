/*
 * Draws one competition held in Current: ranking rows, winners, pictures, arrows and the time
 * label. Its data comes from getCompetition, which takes the reply from Last or the server and
 * hands over to setInfo. setInfo stops all earlier work and starts the routines for the new state,
 * among them refreshPlayers, which fetches again while the competition runs. Rows are filled by
 * DoFilling and slid into place by OnFrame. The flag refreshImages has to be set before a fetch,
 * because setInfo reads it to decide whether pictures are loaded again.
 */
#include "rankings/CompetitionBoard.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "garage/CarButton.h"
#include "platform/UrlOpener.h"
#include "profile/PrizeRulesCompetition.h"
#include "rankings/CompetitionManager.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/ScoreReplay.h"
#include "ui/Translations.h"
#include "ui/GuiManager.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr int kMaxNameLength = 15;

void SetRowCell(engine::GameObject* row, const char* name, const std::string& text, engine::Color color) {
    if (auto* label = ZDUtiles::findChildByName<UILabelDynamic>(row, name, false)) {
        label->SetTextKey(text);
        label->SetColor(color);
    }
}

// Returns null when the widget or its material is missing, so a default picture may be null too.
std::shared_ptr<engine::Texture> PictureOf(const engine::Ref<engine::UITexture>& widget) {
    return widget && widget->material() ? widget->material()->mainTexture() : nullptr;
}

void ShowOn(const engine::Ref<engine::UITexture>& widget, std::shared_ptr<engine::Texture> picture) {
    if (widget) LeaderBoardItemIcon::ShowPicture(widget.get(), std::move(picture));
}

void ShowObject(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Accepts null and returns null at the top of the hierarchy, so calls can be nested without checks
// between them.
engine::GameObject* Parent(engine::GameObject* go) {
    auto* parent = go ? go->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

// The code "us" gives "flags/flag_us"; an empty code takes the configured default flag.
std::string FlagFile(const std::string& code) {
    return "flags/flag_" + (code.empty() ? ConfigFile::defaultFlag : code);
}

} // namespace

CompetitionBoard::CompetitionBoard() {
    RegisterMessage("NextButtonClicked", &CompetitionBoard::NextButtonClicked);
    RegisterMessage("PrevButtonClicked", &CompetitionBoard::PrevButtonClicked);
    RegisterMessage("onClickBigImage", &CompetitionBoard::onClickBigImage);
    RegisterMessage("ShowPrize", &CompetitionBoard::ShowPrize);
    RegisterMessage("updateCompetitionTime", &CompetitionBoard::updateCompetitionTime);
    RegisterMessage("Close", &CompetitionBoard::Close);
    // Routines are started and stopped by these names, so each string must match the one used in
    // StartRoutine and StopRoutine.
    RegisterRoutine("getCompetition", &CompetitionBoard::getCompetition);
    RegisterRoutine("refreshPlayers", &CompetitionBoard::refreshPlayers);
    RegisterRoutine("loadImage", &CompetitionBoard::loadImage);
    RegisterRoutine("loadBigImage", &CompetitionBoard::loadBigImage);
    RegisterRoutine("loadWinnerImage", &CompetitionBoard::loadWinnerImage);
}

// Both times come from the reply, not from the device's clock. The answer for a given reply
// therefore never changes: a running competition turns into an ended one only when a newer reply
// is stored in Current.
bool CompetitionBoard::IsRunning(const Get_competition_2Reply& reply) {
    const auto now = ParseEpochMilliseconds(reply.Now);
    const auto end = ParseEpochMilliseconds(reply.Detail.End);
    return now && end && *now <= *end;
}

void CompetitionBoard::OnStart() {
    if (!compManager) compManager = engine::FindObjectOfType<CompetitionManager>();
    // The defaults are read before anything is drawn, because setInfo and the picture loaders
    // overwrite the widgets. Taken later, they could be another competition's picture or a
    // player's name.
    if (!winners.empty()) defaultWinnerPicture_ = PictureOf(winners[0].image);
    for (auto& winner : winners) {
        ShowOn(winner.image, defaultWinnerPicture_);
        if (winner.label) winner.defaultLabel = winner.label->TextKey();
    }
    defaultPicture_ = PictureOf(competetionImage);
    defaultBigPicture_ = PictureOf(competetionBigImage);
    ShowOn(competetionImage, defaultPicture_);
    ShowOn(competetionBigImage, defaultBigPicture_);
    refreshImages = true;
    // A Current set before the start is drawn without a request; otherwise the last listed
    // competition is fetched.
    if (Current) {
        setInfo();
    } else if (!AllCompetitionID.empty()) {
        StartRoutine("getCompetition", engine::Value(AllCompetitionID.back()));
    }
}

engine::Routine CompetitionBoard::getCompetition(int id) {
    // The last listed competition is served from Last without a request. The periodic refresh
    // passes -1, which does not match a listed id, and so goes on to the server.
    if (Last && !AllCompetitionID.empty() && id == AllCompetitionID.back()) {
        Current = Last;
        setInfo();
        co_return;
    }
    engine::WebForm form;
    form.AddField("list", 0);
    form.AddField("version", 2);
    // With -1 the id field is left out and the choice of competition is the server's.
    if (id != -1) form.AddField("id", id);
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_competition_2.jsp", form);
    request->SetTimeout(CompetitionManager::HttpTimeoutSeconds);
    request->SetConnectTimeout(CompetitionManager::HttpTimeoutSeconds);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("CompetitionBoard : " + request->error());
        co_return;
    }
    auto reply = ReadCompetitionReply(request->text(), false);
    // On a failed request, an unreadable reply or a reported error, Current and the rows stay as
    // they were.
    if (!reply || !reply->Error.empty()) co_return;
    Current = *reply;
    // Keeps Last in step with the fresh reply for the same competition, so paging back to it does
    // not bring up an older ranking.
    if (Last && Last->Detail.ID == reply->Detail.ID) Last = *reply;
    setInfo();
}

void CompetitionBoard::setInfo() {
    if (!Current) return;
    ClearRows();
    // This also stops the refreshPlayers that may be waiting for the very fetch that led here; the
    // one started below takes over the periodic refresh. Picture loads of the previous competition
    // end here too, so they cannot draw over the new one.
    StopAllRoutines();
    CancelInvoke("updateCompetitionTime");
    StartRoutine("refreshPlayers");
    const auto& detail = Current->Detail;
    // False during the periodic refresh, which leaves the pictures alone. When true, the defaults
    // go up first so that the previous competition's picture does not stay while the new one loads
    // or if it fails.
    if (refreshImages) {
        ShowOn(competetionImage, defaultPicture_);
        if (!detail.ImageURL.empty()) StartRoutine("loadImage", engine::Value(detail.ImageURL));
        ShowOn(competetionBigImage, defaultBigPicture_);
        if (!detail.ImageURL2.empty()) StartRoutine("loadBigImage", engine::Value(detail.ImageURL2));
    }
    InvokeRepeating("updateCompetitionTime", 1.0f, 1.0f);
    // Each arrow is hidden at its end of the list: with ids 10, 20, 30 and 30 on show, next is
    // hidden and previous shown. With an empty list both stay visible.
    ShowObject(prevButton, AllCompetitionID.empty() || detail.ID != AllCompetitionID.front());
    ShowObject(nextButton, AllCompetitionID.empty() || detail.ID != AllCompetitionID.back());
    const bool running = IsRunning(*Current);
    ShowObject(prizeButton, running);
    // The group is two levels above the first winner's picture: picture, slot, group. The scene's
    // hierarchy has to keep that depth.
    engine::GameObject* winnersGroup =
        winners.empty() || !winners[0].image ? nullptr : Parent(Parent(winners[0].image->gameObject()));
    if (winnersGroup) winnersGroup->SetActive(!running);
    // A slot without a ranking entry is hidden: with two entries in Top the third slot goes.
    if (!running)
        for (std::size_t i = 0; i < winners.size(); ++i)
            if (winners[i].image)
                if (auto* slot = Parent(winners[i].image->gameObject())) slot->SetActive(i < Current->Top.size());
    if (competetionBigImage) competetionBigImage->gameObject()->SetActive(!detail.ImageURL2.empty());
    // The list can be dragged only while there is no big picture.
    if (grid && grid->draggableCam) grid->draggableCam->SetEnabled(detail.ImageURL2.empty());
    // The smallest of the slots in the scene, kWinners and the entries in Top, so both indexed
    // reads in the loop stay in range. Three slots and two entries give 2.
    const std::size_t shown = std::min(winners.size(), std::min<std::size_t>(kWinners, Current->Top.size()));
    for (std::size_t i = 0; i < shown; ++i) {
        Winner& winner = winners[i];
        ShowOn(winner.image, defaultWinnerPicture_);
        if (running) {
            if (winner.label) winner.label->SetTextKey(winner.defaultLabel);
        } else {
            StartRoutine("loadWinnerImage", engine::Value(static_cast<int>(i)));
        }
        if (winner.flag) winner.flag->SetFile(FlagFile(Current->Top[i].country_code));
    }
}

void CompetitionBoard::ClearRows() {
    // Inactive rows are included. The board's own object is spared in case it carries the same
    // component.
    for (auto* row : gameObject()->GetComponentsInChildren<LeaderBoardItemIcon>(true))
        if (row->gameObject() != gameObject()) engine::DestroyImmediate(row->gameObject());
}

// Writes the player's rank and score, then matches the rows to Current->Top, reusing existing rows
// in order, creating those that lack and destroying the surplus. It can be called repeatedly on
// the same data.
void CompetitionBoard::DoFilling() {
    leaderBoardDifficultyButton2::DoSelect();
    if (!Current) return;
    int rank = Current->Rank;
    const int score = Current->Score;
    // Captures rank by reference, so the second call in the loop below shows the value found
    // there.
    auto showRank = [&] {
        if (rankLabel) {
            rankLabel->SetTextKey(std::to_string(rank));
            rankLabel->SetColor(myColor);
        }
        if (compManager && compManager->rankLabel) compManager->rankLabel->SetTextKey(Translations::Get("Rank: _s" + std::to_string(rank) + "s_"));
    };
    showRank();
    if (xpLabel) {
        xpLabel->SetTextKey(std::to_string(score));
        xpLabel->SetColor(myColor);
    }
    // With the rows hidden, the rank and score labels above are still brought up to date.
    if (hideRows_) {
        ClearRows();
        return;
    }
    std::vector<LeaderBoardItemIcon*> rows;
    for (auto* row : gameObject()->GetComponentsInChildren<LeaderBoardItemIcon>(true))
        if (row->transform()->parent() == transform()) rows.push_back(row);
    std::size_t used = 0;
    for (std::size_t i = 0; i < Current->Top.size(); ++i) {
        const GetScorePlayer3& entry = Current->Top[i];
        engine::GameObject* go = nullptr;
        if (used < rows.size()) {
            go = rows[used]->gameObject();
        } else if (leaderBoardItemIcon) {
            go = engine::Instantiate(leaderBoardItemIcon.get(), transform());
            // A new row starts at the board's origin, and OnFrame then slides it to its cell.
            go->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
            go->transform()->SetLocalScale(leaderBoardItemIcon->transform()->localScale());
            go->SetActive(true);
        } else {
            Debug::LogError("Unexpected answer from server! the board has no row template");
            break;
        }
        ++used;
        const bool own = entry.guid == ConfigFile::UserId();
        // A rank of 0 in the reply is replaced by the player's place in the list: an own entry at
        // index 6 gives rank 7. Only the local copy changes, so Current keeps its 0.
        if (own && rank == 0) {
            rank = static_cast<int>(i) + 1;
            showRank();
        }
        const engine::Color color = own ? myColor : notPlayerItemColor;
        SetRowCell(go, "scoreLabel", std::to_string(entry.score), color);
        SetRowCell(go, "playerlabel", CutName(entry.name, kMaxNameLength), color);
        SetRowCell(go, "idLabel", std::to_string(i + 1), color);
        if (auto* row = go->GetComponent<LeaderBoardItemIcon>()) {
            if (!row->flag) row->fillFlag();
            if (row->flag) LeaderBoardItemIcon::ShowPicture(row->flag.get(), LeaderBoardItemIcon::FlagPicture(entry.country_code));
            row->CurrentProfileId = ZDUtiles::GetFirstPartId(entry.guid);
            row->HideJoinWatchButton();
        }
        go->SetName("player_" + std::to_string(i));
        if (auto* panel = go->GetComponent<engine::UIPanel>()) engine::Destroy(panel);
    }
    // With ten old rows and seven entries, rows 7 to 9 are destroyed.
    for (std::size_t i = used; i < rows.size(); ++i) engine::DestroyImmediate(rows[i]->gameObject());
}

void CompetitionBoard::SetHideRows(bool hide) {
    if (hide == hideRows_) return;
    hideRows_ = hide;
    // Showing the rows again needs no request, as they are rebuilt from Current.
    DoFilling();
}

// Moves each child towards the cell of its index at constant speed. With the default cellSize
// child 2 heads for y = -88, so the order of the children decides the order on screen.
void CompetitionBoard::OnFrame() {
    if (!CompetitionManager::serverTimeFetched && !Current) return;
    const auto* parent = transform()->parent();
    const float scale = parent ? parent->lossyScale().y : 1.0f;
    // One unit of the world per second, in the rows' own units.
    const float step = engine::Time::deltaTime() / (scale > 0.0f ? scale : 1.0f);
    const int count = transform()->childCount();
    for (int i = 0; i < count; ++i) {
        engine::Transform* child = transform()->GetChild(i);
        const engine::Vector3 target(-cellSize.x * static_cast<float>(i), -cellSize.y * static_cast<float>(i), 0.0f);
        const engine::Vector3 at = child->localPosition();
        engine::Vector3 to = target - at;
        const float distance = to.magnitude();
        // Snapping to the target within one step prevents overshooting, and it also catches a
        // distance of 0 before the division below.
        if (distance <= step) {
            child->SetLocalPosition(target);
        } else {
            to *= step / distance;
            child->SetLocalPosition(at + to);
        }
    }
}

// Fills the rows once, then fetches every kRefreshSeconds while the competition runs. After a
// successful fetch setInfo replaces this routine with a new one, so the loop itself carries on
// mainly when a fetch brought nothing new. An ended competition is filled once and not fetched
// again.
engine::Routine CompetitionBoard::refreshPlayers() {
    DoFilling();
    while (Current && IsRunning(*Current)) {
        co_await engine::WaitForSeconds(kRefreshSeconds);
        StopRoutine("getCompetition");
        // Has to be cleared before the fetch, or setInfo would load the pictures anew at each
        // refresh.
        refreshImages = false;
        co_await StartRoutine("getCompetition", engine::Value(-1));
        DoFilling();
    }
}

void CompetitionBoard::updateCompetitionTime() {
    if (!infoLabel) return;
    if (Current && IsRunning(*Current)) {
        // Copying the manager's label keeps both displays the same; the text is worked out here
        // only when that label is missing.
        if (compManager && compManager->infoLabel) infoLabel->SetTextKey(compManager->infoLabel->TextKey());
        else infoLabel->SetTextKey(CompetitionManager::updateCompetitionTime());
    } else {
        infoLabel->SetTextKey("Finished");
    }
}

// The url is taken by value, so the routine owns its copy and does not depend on the caller's
// string while it is suspended.
engine::Routine CompetitionBoard::LoadPicture(engine::UITexture* widget, std::string url) {
    if (url.empty()) co_return;
    // The widget may be destroyed during the download, so it is held as a Ref and tested again
    // after the wait; the raw pointer must not be used past that point.
    engine::Ref<engine::UITexture> target = widget;
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    std::string error = request->error();
    std::shared_ptr<engine::Texture2D> picture;
    if (error.empty()) {
        picture = IsPictureData(request->bytes()) ? DecodeDownloadedPicture(request->bytes()) : nullptr;
        if (!picture) error = "the picture does not decode";
    }
    if (!picture) {
        Debug::LogError("Error loading competetion image: " + error);
        co_return;
    }
    if (!target) co_return;
    // The widget is activated only once a picture has been decoded, so a failed load leaves it as
    // it was.
    target->gameObject()->SetActive(true);
    if (auto material = target->material()) material->SetMainTexture(picture);
    else LeaderBoardItemIcon::ShowPicture(target.get(), picture);
}

engine::Routine CompetitionBoard::loadImage(std::string url) { return LoadPicture(competetionImage.get(), std::move(url)); }

engine::Routine CompetitionBoard::loadBigImage(std::string url) {
    return LoadPicture(competetionBigImage.get(), std::move(url));
}

engine::Routine CompetitionBoard::loadWinnerImage(int index) {
    // The index must fit both the slots and the entries, since Current may have fewer entries than
    // there are winner slots.
    if (!Current || index < 0 || index >= static_cast<int>(winners.size()) ||
        index >= static_cast<int>(Current->Top.size()))
        co_return;
    const GetScorePlayer3 entry = Current->Top[static_cast<std::size_t>(index)];
    Winner& winner = winners[static_cast<std::size_t>(index)];
    // The name is set before the picture is looked at, so it shows even when the winner has no
    // picture or the load fails.
    if (winner.label) winner.label->SetTextKey(CutName(entry.name, kMaxNameLength));
    if (entry.image_url.empty()) {
        Debug::LogError("============================== Prepare to deprecate this ===============================");
        co_return;
    }
    co_await StartRoutine(LoadPicture(winner.image.get(), entry.image_url));
}

// Steps through AllCompetitionID from the competition on show. With ids 10, 20, 30 and 20 on show,
// step 1 fetches 30; a further step gives position 3, past the end, and does nothing.
void CompetitionBoard::Page(int step) {
    if (!Current) return;
    const auto it = std::find(AllCompetitionID.begin(), AllCompetitionID.end(), Current->Detail.ID);
    // A competition that is not in the list has no neighbours, so the buttons do nothing.
    if (it == AllCompetitionID.end()) return;
    const auto at = it - AllCompetitionID.begin();
    const auto next = at + step;
    if (next < 0 || next >= static_cast<long>(AllCompetitionID.size())) return;
    refreshImages = true;
    // An earlier fetch still under way is dropped, so that its late reply cannot replace the
    // competition just chosen.
    StopRoutine("getCompetition");
    StartRoutine("getCompetition", engine::Value(AllCompetitionID[static_cast<std::size_t>(next)]));
}

void CompetitionBoard::NextButtonClicked() { Page(1); }
void CompetitionBoard::PrevButtonClicked() { Page(-1); }

void CompetitionBoard::onClickBigImage() {
    if (Current && !Current->Detail.CompetitionURL.empty()) platform::UrlOpener::OpenURL(Current->Detail.CompetitionURL);
}

void CompetitionBoard::ShowPrize() {
    if (!Current) return;
    // The template is checked first, so a missing popup is logged without anything being pushed on
    // the GUI.
    if (!engine::Resources::HasTemplate("Prize&RulesCompetition")) {
        Debug::LogError("CompetitionBoard : no prize popup");
        return;
    }
    engine::GameObject* popup = GuiManager::PushGui("Prize&RulesCompetition", "CompetitionBoard");
    auto* rules = popup ? popup->GetComponentInChildren<PrizeRulesCompetition>() : nullptr;
    if (!rules) return;
    // Cell i shows the competition's prize i; cells past its prizes are hidden.
    const std::vector<std::string>& prizes = Current->Detail.Rewards;
    for (std::size_t i = 0; i < rules->cars.size(); ++i) {
        CarButton* cell = rules->cars[i].get();
        if (!cell) continue;
        if (i < prizes.size()) cell->CarId = prizes[i];
        else cell->gameObject()->SetActive(false);
    }
}

void CompetitionBoard::Close() { engine::Destroy(ZDUtiles::getMainParent(gameObject())); }

// An inactive board neither fetches nor counts: this ends the refresh loop, pending loads and the
// repeating updateCompetitionTime.
void CompetitionBoard::OnDeactivated() {
    StopAllRoutines();
    CancelInvoke();
}

void CompetitionBoard::OnDestroyed() { GuiManager::DestroyLastProgress(); }

// Covers each Ref field of the board, including those inside the winners. A Ref added to the class
// has to be added here too, or it is not passed to the map.
void CompetitionBoard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(infoLabel);
    map.Remap(competetionImage);
    map.Remap(competetionBigImage);
    for (auto& winner : winners) {
        map.Remap(winner.image);
        map.Remap(winner.flag);
        map.Remap(winner.label);
    }
    map.Remap(nextButton);
    map.Remap(prevButton);
    map.Remap(prizeButton);
    map.Remap(leaderBoardItemIcon);
    map.Remap(grid);
    map.Remap(rankLabel);
    map.Remap(xpLabel);
    map.Remap(compManager);
}
