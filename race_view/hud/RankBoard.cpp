/*
 * Fills the rows of a team board from a list of players. The board decides the order and hands one
 * player to each row through Setup, whose returned goal score it can add up for a total; rows
 * beyond the list are hidden. The rows share two static avatar materials made on first need, while
 * decoded face pictures are kept on the player's car. A click on a row goes up to the score card,
 * which then shows that player's figures.
 */
#include "race_view/hud/RankBoard.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/ScoreCard.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "ui/UITextureDynamic.h"

// One material of each kind serves all the rows, so comparing pointers is enough to tell whether a
// row already shows it.
std::shared_ptr<engine::Material> RankItem::defaultAvatar;
std::shared_ptr<engine::Material> RankItem::aiAvatar;

namespace {
constexpr const char* kAvatarShader = "Unlit/Transparent Colored";

void Show(UITextureDynamic* texture, bool on) {
    if (texture) texture->SetEnabled(on);
}
void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
std::shared_ptr<engine::Material> PictureMaterial(std::shared_ptr<engine::Texture> texture) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(kAvatarShader));
    material->SetMainTexture(std::move(texture));
    return material;
}
} // namespace

// ---- RankItem

RankItem::RankItem() { RegisterMessage("OnClick", &RankItem::OnClick); }

// Called from both OnStart and Setup, because a board can fill a row it has just activated before
// the row's OnStart has run. After the first call that loads the pictures, the null checks make it
// a no-op.
void RankItem::MakeSharedAvatars() {
    if (!defaultAvatar) defaultAvatar = PictureMaterial(engine::Resources::Load<engine::Texture>("theme1/HD/profile"));
    if (!aiAvatar) aiAvatar = PictureMaterial(engine::Resources::Load<engine::Texture>("theme1/HD/ai"));
}

void RankItem::OnStart() {
    MakeSharedAvatars();
    if (!goalTexture) goalTexture = ZDUtiles::findChildByName<UITextureDynamic>(gameObject(), "goal_icon", false);
    session = GameSession::Instance;
    // The goal icon and its count belong to the capture mode alone; with no session they are
    // hidden too.
    if (!session || session->mode != GameSession::Mode::MultiplayerCaptureTheField) {
        if (goalTexture) goalTexture->gameObject()->SetActive(false);
        if (goalCountLabel) goalCountLabel->gameObject()->SetActive(false);
    }
}

// Runs again on each refresh, and the row may have held another player before, so the backgrounds,
// the badge and the coins are set both ways, not just switched on. A null player counts as 0 and
// returns before any widget is touched.
int RankItem::Setup(const std::shared_ptr<GameSessionPlayer>& player, int rank) {
    (void)rank;   // the rank is not shown
    MakeSharedAvatars();
    item = player;
    if (!player) return 0;
    Show(bgTexture.get(), !player->isLocal);
    Show(bgTexture_me.get(), player->isLocal);
    SetText(rankLabel.get(), "");

    std::string name = player->name;
    // When debugging, the name also carries a star for the master client and the ping: "Ann" as
    // master with a ping of 45 reads "Ann*(45)".
    if (ConfigFile::underDebugging) {
        if (player->isMasterClient) name += "*";
        name += "(" + std::to_string(player->ping) + ")";
    }
    SetText(nameLabel.get(), name);
    const int goals = player->GetScore();
    SetText(countLabel.get(), goals < 0 ? "0" : std::to_string(goals));
    if (scoreLabel) {
        // This is the same weighted score that RefreshBoardWithTeam sorts by, so on a team board
        // this column falls from top to bottom.
        const int weighted = player->GetStateScore(RankBoard::StateWeights());
        scoreLabel->SetText(weighted < 0 ? "0" : std::to_string(weighted));
    }

    if (avatar) {
        // AI players share one picture, and players without a profile get the default. The rest
        // get their own image only while the row is active in the hierarchy; an image that has not
        // arrived is null, and SetAvatar turns that into the default.
        if (player->isAI) {
            if (avatar->material() != aiAvatar) avatar->SetMaterial(aiAvatar);
        } else if (player->profileId.empty()) {
            SetAvatar(nullptr);
        } else if (gameObject()->activeInHierarchy()) {
            SetAvatar(player->image);
        }
    }
    if (vipTexture) {
        if (player->watcher) {
            vipTexture->SetFile("eye_icon");
            vipTexture->SetEnabled(true);
        } else {
            vipTexture->SetEnabled(false);
        }
    }
    if (flagTexture) SetFlag(player);
    SetText(goalCountLabel.get(), std::to_string(player->CapturedGoals));

    // The member is filled by OnStart, which may not have run yet, hence the fallback to the
    // global session.
    GameSession* owner = session ? session.get() : GameSession::Instance.get();
    if (coinsLabel) {
        // Coins show only for the session's own player, once the game is over and a score card
        // exists. In the other cases the text and icon are reset, as the row may have shown them
        // for someone else.
        if (owner && player == owner->player && owner->isGameOver && ScoreCard::Instance) {
            coinsLabel->SetText(std::to_string(owner->CalculateMultiplayerRewardedCoins()));
            if (coinsIcon) coinsIcon->SetEnabled(true);
            coinsRewarded = true;
        } else {
            coinsLabel->SetText("");
            if (coinsIcon) coinsIcon->SetEnabled(false);
        }
    }
    return goals == -1 ? 0 : goals;
}

// Picks between a face picture and a country flag. A player who carries picture bytes never falls
// back to the flag: if the car is not there or the bytes do not decode, the texture keeps its
// earlier state.
void RankItem::SetFlag(const std::shared_ptr<GameSessionPlayer>& owner) {
    const GameSessionPlayer& player = *owner;
    if (!player.Image.empty()) {
        NetworkRigidbody* car = NetworkRigidbody::Get(owner);
        if (!car) return;   // the flag stays as it was
        // The decoded picture is cached on the car and not on the row, because rows change players
        // between refreshes. The rejected mark does the same for bad bytes, which would otherwise
        // be decoded and logged again at each refresh.
        if (!car->faceImage) {
            if (player.isAI) {
                car->faceImage = engine::Resources::Load<engine::Texture>("theme1/HD/ai");
            } else if (!car->faceImageRejected) {
                // Peers' (and downloaded replays') bytes: decoded within the engine's limits, once.
                const std::string bytes(player.Image.begin(), player.Image.end());
                car->faceImage = DecodeDownloadedPicture(bytes);
                if (!car->faceImage) {
                    car->faceImageRejected = true;
                    Debug::LogWarning("face picture of " + player.name + " does not decode");
                }
            }
        }
        if (car->faceImage) {
            flagTexture->SetTexture(car->faceImage);
            flagTexture->SetEnabled(true);
        }
        return;
    }
    if (player.Country.empty()) {
        flagTexture->SetEnabled(false);
        return;
    }
    // The country code becomes part of the file name: "de" gives "flags/flag_de".
    flagTexture->SetFile("flags/flag_" + player.Country);
    flagTexture->SetEnabled(true);
}

void RankItem::Clear() {
    Show(bgTexture.get(), false);
    Show(bgTexture_me.get(), false);
    // The shared material exists only after some row has run OnStart or Setup; before that the
    // picture is left alone.
    if (avatar && defaultAvatar) avatar->SetMaterial(defaultAvatar);
    for (UITextureDynamic* texture : {vipTexture.get(), flagTexture.get()}) {
        if (!texture) continue;
        texture->SetFile("");
        texture->SetEnabled(false);
    }
    for (auto* label : {rankLabel.get(), nameLabel.get(), countLabel.get(), scoreLabel.get(), coinsLabel.get()}) {
        SetText(label, "");
    }
    if (powerSlider) {
        powerSlider->SetSliderValue(0.0f);
        powerSlider->gameObject()->SetActive(false);
    }
    if (coinsIcon) coinsIcon->SetEnabled(false);
}

void RankItem::SetAvatar(const std::shared_ptr<engine::Texture>& texture) {
    if (!avatar) return;
    if (!texture) {
        if (defaultAvatar && avatar->material() != defaultAvatar) avatar->SetMaterial(defaultAvatar);
        return;
    }
    // The textures are compared and not the materials, because PictureMaterial builds a new
    // material per call. Without this test each refresh would create another one for the same
    // picture.
    if (auto current = avatar->material(); current && current->mainTexture() == texture) return;
    avatar->SetMaterial(PictureMaterial(texture));
}

void RankItem::OnClick() {
    ScoreCard* card = gameObject()->GetComponentInParent<ScoreCard>();
    if (!card) return;
    // The background that marks the local player doubles as the selection mark, so it is taken off
    // the other rows and put on the clicked one. The next Setup of a row sets it back according to
    // isLocal.
    for (const auto& row : card->allRows) {
        if (!row) continue;
        Show(row->bgTexture.get(), row.get() != this);
        Show(row->bgTexture_me.get(), row.get() == this);
    }
    card->ShowStates(item);
}

void RankItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(bgTexture);
    map.Remap(bgTexture_me);
    map.Remap(avatar);
    map.Remap(vipTexture);
    map.Remap(flagTexture);
    map.Remap(goalTexture);
    map.Remap(rankLabel);
    map.Remap(nameLabel);
    map.Remap(goalCountLabel);
    map.Remap(countLabel);
    map.Remap(scoreLabel);
    map.Remap(coinsLabel);
    map.Remap(coinsIcon);
    map.Remap(powerSlider);
}

// ---- RankBoard

void RankBoard::OnCreate() { FindParts(); }

// Only empty fields are searched for, so parts assigned beforehand are kept and repeated calls are
// cheap once the parts are found.
void RankBoard::FindParts() {
    if (!clubBg) clubBg = ZDUtiles::findChildByName<UITextureDynamic>(gameObject(), "header", false);
    if (!clubTitle) clubTitle = ZDUtiles::findChildByName<engine::UILabel>(gameObject(), "Club_Name", false);
    if (!clubScore) clubScore = ZDUtiles::findChildByName<engine::UILabel>(gameObject(), "Club_Rank", false);
}

void RankBoard::ShowHeader(bool any) {
    if (clubBg) clubBg->SetEnabled(any);
}

void RankBoard::RefreshBoardWithTeam(const std::string& headerTitle, const Players& players, int score) {
    RefreshBoardWithTeam(headerTitle, players, std::to_string(score));
}

void RankBoard::RefreshBoardWithTeam(const std::string& headerTitle, const Players& players, const std::string& score) {
    // The sort works on a copy, since the caller's list must keep its order.
    Players sorted = players;
    const auto weights = StateWeights();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        // A null entry sorts as a score of 0. The strict comparison puts the highest first and is
        // needed for a valid ordering: scores 5, 9, 5 become 9, 5, 5.
        return (a ? a->GetStateScore(weights) : 0) > (b ? b->GetStateScore(weights) : 0);
    });
    if (clubTitle) clubTitle->SetText(headerTitle);
    // The loop runs over the rows, so players beyond the last row are not shown.
    for (std::size_t j = 0; j < rankRows.size(); ++j) {
        RankItem* row = rankRows[j].get();
        if (!row) continue;
        if (j < sorted.size()) {
            row->gameObject()->SetActive(true);
            row->Setup(sorted[j], static_cast<int>(j) + 1);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
    if (clubScore) clubScore->SetText(score);
    ShowHeader(!players.empty());
}

void RankBoard::RefreshBoardWith(const std::string& headerTitle, const Players& players, bool showTotalScore,
                                 bool clubsMatch) {
    FindParts();
    if (clubTitle) clubTitle->SetText(headerTitle);
    int sum = 0;
    const std::size_t count = players.size();
    for (std::size_t i = 0; i < rankRows.size(); ++i) {
        RankItem* row = rankRows[i].get();
        if (!row) continue;
        if (i < count) {
            row->gameObject()->SetActive(true);
            // The list is read backwards: with 3 players, row 0 takes index 2 and row 2 takes
            // index 0. Only players who get a row add to the sum.
            sum += row->Setup(players[count - 1 - i], clubsMatch ? -1 : static_cast<int>(i) + 1);
        } else {
            // Emptied before it is hidden, so the old player's texts are gone if the row is
            // activated again.
            row->Clear();
            row->gameObject()->SetActive(false);
        }
    }
    // ScoreCard::BoardScore parses this label to find the winner, so a total must stay a plain
    // decimal number.
    if (clubScore) clubScore->SetText(showTotalScore ? std::to_string(sum) : "");
    ShowHeader(count > 0);
}

void RankBoard::Clear() {
    for (const auto& row : rankRows) {
        if (row) row->Clear();
    }
}

void RankBoard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(clubBg);
    map.Remap(clubTitle);
    map.Remap(clubScore);
    map.Remap(rankRows);
    map.Remap(winImage);
}
