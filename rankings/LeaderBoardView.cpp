/*
 * Turns the server's score replies into rows under this object and keeps those rows in step with
 * the records. DoFill sends the counts and holds the reply text, DoFilling parses that text into
 * scores and rebuilds the rows, and OnFrame rewrites and slides them on later frames. Record i
 * belongs to child i, and both methods rely on that pairing. The difficulty and hide setters call
 * DoFilling directly, so a change is drawn from the held text without a new request.
 */
#include "rankings/LeaderBoardView.h"
#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/ui/UIDraggableCamera.h"
#include "rankings/CompetitionRecords.h"
#include "rankings/LeaderBoardDifficultyButton.h"
#include "rankings/ScoreReplay.h"
#include "ui/Translations.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

// A row without a label of that name is skipped. A null color leaves the label's present color,
// which lets OnFrame refresh texts without undoing the colors DoFilling chose.
void SetConeCell(engine::GameObject* row, const char* name, const std::string& text, const engine::Color* color) {
    if (auto* label = ZDUtiles::findChildByName<UILabelDynamic>(row, name, false)) {
        label->SetTextKey(text);
        if (color) label->SetColor(*color);
    }
}

} // namespace

LeaderBoardView::LeaderBoardView() { RegisterRoutine("DoFill", &LeaderBoardView::DoFill); }

// Each division truncates by itself before the sum. With easy 25, medium 12, hard 7 and multi 3
// the result is 2 + 2 + 2 + 1 = 7, so adding first and dividing later would give other scores.
int LeaderBoardView::ConeScore(int easy, int medium, int hard, int multi) {
    return medium / 5 + easy / 10 + hard / 3 + multi / 2;
}

void LeaderBoardView::OnStart() { Debug::LogError("===================================== is this ever used ????????"); }

void LeaderBoardView::OnActivated() {
    Debug::LogError("============================ is this ever used ???????????????????");
    StartRoutine("DoFill");
}

void LeaderBoardView::OnDeactivated() { StopRoutine("DoFill"); }

void LeaderBoardView::SetDifficulty(const std::string& value) {
    if (value == difficulty_) return;
    difficulty_ = value;
    DoFilling();
}

// Hiding destroys the rows, and showing again rebuilds them from the held reply. An unchanged
// value returns early to avoid that work.
void LeaderBoardView::SetHideRows(bool value) {
    if (value == hideRows_) return;
    hideRows_ = value;
    DoFilling();
}

engine::Routine LeaderBoardView::DoFill() {
    while (true) {
        const int easy = PlayerPrefsWrapper::GetInt("ConeEasyCount", 0);
        const int medium = PlayerPrefsWrapper::GetInt("ConeMediumCount", 0);
        const int hard = PlayerPrefsWrapper::GetInt("ConeHardCount", 0);
        const int multi = PlayerPrefsWrapper::GetInt("ConeMultiCount", 0);
        engine::WebForm form;
        form.AddField("app", "Tolmek");
        form.AddField("score", ConeScore(easy, medium, hard, multi));
        form.AddField("easy_score", easy);
        form.AddField("medium_score", medium);
        form.AddField("hard_score", hard);
        form.AddField("multi_score", multi);
        form.AddField("limit", rowsCount);
        form.AddField("bundle", GameConfig::bundleIdentifier());
        form.AddField("version", 5);
        www = RequestManager::Get(ConfigFile::SERVER_URL() + "GetScore5", form);
        www->SetTimeout(HttpTimeoutSeconds);
        www->SetConnectTimeout(HttpTimeoutSeconds);
        // The local copy keeps the request alive across the wait, even if www is replaced or
        // cleared meanwhile.
        auto request = www;
        co_await request->Send();
        const std::string& text = request->text();
        // An unchanged reply is skipped unless the difficulty last drawn differs. DoFilling
        // records that difficulty itself, so after a switch from Easy to Medium with a reply held,
        // the next identical text does not cause a second refill.
        if (request->error().empty() && !text.empty() &&
            (text != downloadedScoresText || downloadedDifficultyText != difficulty_)) {
            downloadedScoresText = text;
            PlayerPrefsWrapper::SetString("DownloadedScoresText", text);
            PlayerPrefsWrapper::SetString("DownloadedDifficultyText", difficulty_);
            downloadedDifficultyText = difficulty_;
            DoFilling();
            co_await engine::WaitForEndOfFrame();
        }
        www = nullptr;
        co_await engine::WaitForSeconds(kPollSeconds);
    }
}

engine::Color LeaderBoardView::PlayerColor() const {
    if (difficulty_ == "Easy") return playerEasyItemColor;
    if (difficulty_ == "Medium") return playerMediumItemColor;
    return playerHardItemColor;
}

// The camera's bounds root is set again for each row, since viewCamera is shared by them all.
// OnFrame repeats the binding for every child.
void LeaderBoardView::BindDrag(engine::GameObject* row) {
    if (auto* drag = row->GetComponent<engine::UIDragCamera>()) drag->draggableCamera = viewCamera;
    if (viewCamera) viewCamera->rootForBounds = rootForBounds;
}

void LeaderBoardView::DoFilling() {
    leaderBoardDifficultyButton::DoSelect();
    if (downloadedScoresText.empty()) {
        if (!hideRows_) GuiManager::ShowLoadingTopPlayers(gameObject());
        return;
    }
    GuiManager::DestroyLastProgress();
    downloadedDifficultyText = difficulty_;
    const auto reply = ReadReplyText<ScoreReplay>(FirstLine(downloadedScoresText));
    if (!reply) {
        Debug::LogError("LeaderBoardView : the scores reply does not read; the rows stay as they were");
        return;
    }
    // Hard is the fallback: a difficulty other than Easy or Medium shows the hard rank and
    // records, matching the color PlayerColor picks.
    int rank = reply->hard_rank;
    scores = reply->hard_scores;
    if (difficulty_ == "Easy") {
        rank = reply->easy_rank;
        scores = reply->easy_scores;
    } else if (difficulty_ == "Medium") {
        rank = reply->medium_rank;
        scores = reply->medium_scores;
    }
    const engine::Color own = PlayerColor();
    if (rankLabel) {
        rankLabel->SetTextKey(Translations::Get("Your Rank: _s" + std::to_string(rank) + "s_"));
        rankLabel->SetColor(own);
    }
    engine::Transform* self = transform();
    // The rank label above is still updated while rows are hidden. The loop ends because
    // DestroyImmediate takes the child away at once and childCount falls; a deferred destroy would
    // leave it running forever.
    if (hideRows_) {
        while (self->childCount() > 0) engine::DestroyImmediate(self->GetChild(self->childCount() - 1)->gameObject());
        return;
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        ScoreRecord& record = scores[i];
        engine::GameObject* row = nullptr;
        if (static_cast<int>(i) < self->childCount()) {
            row = self->GetChild(static_cast<int>(i))->gameObject();
        } else if (leaderBoardItemIcon) {
            row = engine::Instantiate(leaderBoardItemIcon.get(), self);
            row->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
            row->transform()->SetLocalScale(leaderBoardItemIcon->transform()->localScale());
            row->SetActive(true);
        } else {
            Debug::LogError("LeaderBoardView : no row template");
            break;
        }
        // The cut name is written back into scores, so OnFrame can reuse it without cutting again.
        record.name = CutName(record.name, kMaxNameLength);
        const engine::Color color = record.guid == ConfigFile::UserId() ? own : notPlayerItemColor;
        SetConeCell(row, "scoreLabel", std::to_string(record.score), &color);
        SetConeCell(row, "playerlabel", record.name, &color);
        SetConeCell(row, "idLabel", std::to_string(i + 1), &color);
        if (auto* flag = ZDUtiles::findChildByName<UITextureDynamic>(row, "flag", false)) {
            // The default flag goes first so that a reused row whose new record has no country
            // code does not keep the previous player's flag.
            flag->SetFile("flags/flag_" + ConfigFile::defaultFlag);
            if (!record.country_code.empty()) flag->SetFile("flags/flag_" + record.country_code);
        }
        row->SetName("player_" + std::to_string(i));
        BindDrag(row);
    }
    // Rows left from a longer list go from the end, so the remaining indexes still match: 10 rows
    // and 7 records drop children 9, 8 and 7.
    while (self->childCount() > static_cast<int>(scores.size()))
        engine::DestroyImmediate(self->GetChild(self->childCount() - 1)->gameObject());
}

void LeaderBoardView::OnFrame() {
    engine::Transform* self = transform();
    // Rows move one world unit per second, converted to local units. At 0.02 s and a scale of
    // 0.005 the step is 4, so a 44-unit way takes 11 frames. The lower bound prevents division by
    // a zero scale.
    const float step = engine::Time::deltaTime() / std::max(1e-6f, self->lossyScale().y);
    for (int i = 0; i < self->childCount(); ++i) {
        engine::Transform* child = self->GetChild(i);
        if (static_cast<std::size_t>(i) < scores.size()) {
            // The records' names were cut when the reply was rendered.
            const ScoreRecord& record = scores[static_cast<std::size_t>(i)];
            SetConeCell(child->gameObject(), "scoreLabel", std::to_string(record.score), nullptr);
            SetConeCell(child->gameObject(), "playerlabel", record.name, nullptr);
            SetConeCell(child->gameObject(), "idLabel", std::to_string(i + 1), nullptr);
        }
        const engine::Vector3 target(-static_cast<float>(i) * cellSize.x, -static_cast<float>(i) * cellSize.y, 0.0f);
        const engine::Vector3 at = child->localPosition();
        engine::Vector3 to = target - at;
        const float distance = to.magnitude();
        // Landing exactly on the target avoids overshoot, and it also catches distance 0 before
        // the division in the other branch.
        if (distance <= step) {
            child->SetLocalPosition(target);
        } else {
            to *= step / distance;
            child->SetLocalPosition(at + to);
        }
        BindDrag(child->gameObject());
    }
}

void LeaderBoardView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(leaderBoardItemIcon);
    map.Remap(viewCamera);
    map.Remap(rootForBounds);
    map.Remap(rankLabel);
}
