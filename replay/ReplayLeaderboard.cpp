/*
 * Shows the server's top replays in a virtualised list. Activation fills the page with empty
 * placeholders and starts Request, whose answer goes through TakeReply into replaies. Refresh then
 * tells the BetterList how many entries there are, and UpdateItems, reachable as a message, hands
 * entries to the rows. A row keeps only a raw pointer into replaies, so the vector must not be
 * resized or replaced while rows still use their old pointers.
 */
#include "replay/ReplayLeaderboard.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "replay/GameManager.h"
#include "replay/ReplayHistoryItem.h"
#include "replay/ReplayRowTexts.h"
#include "session/GameSession.h"
#include "ui/BetterList.h"

std::vector<ReplayLeaderboardItem*> ReplayLeaderboardItem::all;
engine::Ref<ReplayLeaderboard> ReplayLeaderboard::instance;

namespace {

// Text that is already shown is not set again, which spares label updates when a row is refilled
// with the same entry.
void SayText(engine::UILabel* label, const std::string& text) {
    if (label && label->text() != text) label->SetText(text);
}

void Shown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

} // namespace

ReplayLeaderboardItem::ReplayLeaderboardItem() {
    RegisterMessage("OnView", &ReplayLeaderboardItem::OnView);
    RegisterMessage("OnPress", &ReplayLeaderboardItem::OnPress);
    RegisterMessage("OnDrag", &ReplayLeaderboardItem::OnDrag);
}

void ReplayLeaderboardItem::OnCreate() {
    BetterListItem::OnCreate();
    all.push_back(this);
}

void ReplayLeaderboardItem::OnDestroyed() { all.erase(std::remove(all.begin(), all.end(), this), all.end()); }

void ReplayLeaderboardItem::OnStart() { session = GameSession::Instance.get(); }

// A null replay with an index from 0 up is a placeholder: it keeps its number and height but loses
// its texts, play button and like icon. Null with -1 means there is no entry, and the row is
// flattened. Index 0 is shown as 1.
void ReplayLeaderboardItem::SetItem(ReplayData* replay, int at) {
    OnCreated();   // the page may fill its rows before their own start
    item = replay;
    _index = at;
    SayText(index.get(), std::to_string(at + 1));
    engine::Vector3 scale = targetScale;
    if (!item && at == -1) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    std::shared_ptr<engine::Texture2D> picture;
    if (item) {
        SayText(replayName.get(), item->name.empty() ? " " : item->name);
        SayText(playerName.get(), item->userName.empty() ? "No Name" : item->userName);
        picture = item->GetTexture();
        SayText(arenaName.get(), item->arenaName);
        SayText(date.get(), ReplayRowTexts::ShortDate(item->date));
        SayText(time.get(), ReplayRowTexts::ShortTime(item->date));
        SayText(period.get(), ReplayRowTexts::Period(item->period));
        SayText(modeLabel.get(), item->mode);
        SayText(fileSizeLabel.get(), ReplayRowTexts::Kilobytes(static_cast<double>(item->fileSize / 1024)));
        SayText(likesLabel.get(), std::to_string(item->likes));
    } else {
        SayText(replayName.get(), " ");
        SayText(playerName.get(), " ");
        for (auto* label : {arenaName.get(), date.get(), time.get(), period.get(), modeLabel.get(), fileSizeLabel.get(), likesLabel.get()})
            SayText(label, "");
    }
    Shown(likeIcone.get(), item != nullptr);
    Shown(playButton.get(), item != nullptr);
    if (thumb) {
        if (picture) thumb->SetMainTexture(std::move(picture));
        else thumb->SetMainTexture(engine::Resources::Load<engine::Texture>(ReplayHistoryItem::kNoThumbnail));
    }
}

// A placeholder has nothing to play. The row holds only the listing, so the replay is requested by
// its owner's id and its hash.
void ReplayLeaderboardItem::OnView() {
    if (!item) return;
    Debug::Log("================== View Replay ===================== " + item->name);
    GameManager::ShowFullReplay(item->userId, item->replay_hash, item->replay_like == 0);
}

void ReplayLeaderboardItem::OnPress(bool pressed) {
    if (pressed) PauseGarageOrbit(0.2f);
}

void ReplayLeaderboardItem::OnDrag(engine::Vector2) { PauseGarageOrbit(0.1f); }

void ReplayLeaderboardItem::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* label : {&index, &replayName, &playerName, &arenaName, &time, &date, &period, &modeLabel, &fileSizeLabel, &likesLabel})
        map.Remap(*label);
    map.Remap(thumb);
    map.Remap(likeIcone);
    map.Remap(playButton);
    map.Remap(session);
}

ReplayLeaderboard::ReplayLeaderboard() {
    RegisterMessage("UpdateItems", &ReplayLeaderboard::UpdateItems);
    RegisterMessage("OnClose", &ReplayLeaderboard::OnClose);
}

void ReplayLeaderboard::OnCreate() { instance = this; }

// Cleared only while it still points here, so a page created later, which has taken over instance,
// is not lost when this one goes.
void ReplayLeaderboard::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

// Each activation drops the earlier list and asks the server again; the placeholders stay if the
// request fails.
void ReplayLeaderboard::OnActivated() {
    replaies.assign(kPlaceholders, std::nullopt);
    Refresh();
    StartRoutine(Request());
}

void ReplayLeaderboard::Refresh() {
    if (betterList) betterList->DoFilling(static_cast<int>(replaies.size()));
}

// The first row stands one entry before the given index. With first = 0, row 0 gets entry -1 and
// is flattened, and row 1 gets entry 0. With 50 entries and first = 48, row 3 would get entry 50,
// past the end, and is flattened too. The sum is made in long long so that it can go negative and
// be compared with the size without wrapping.
void ReplayLeaderboard::UpdateItems(int first) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        ReplayLeaderboardItem* row = items[k].get();
        if (!row) continue;
        const long long entry = static_cast<long long>(first) + static_cast<long long>(k) - 1;
        if (entry < 0 || entry >= static_cast<long long>(replaies.size())) {
            row->SetItem(nullptr, -1);
            continue;
        }
        auto& replay = replaies[static_cast<std::size_t>(entry)];
        // An entry without a value still passes its own index, which is what makes it a numbered
        // placeholder and not a flattened row.
        row->SetItem(replay ? &*replay : nullptr, static_cast<int>(entry));
    }
}

void ReplayLeaderboard::OnClose() { engine::Destroy(gameObject()); }

// The checks run from cheap to costly: size before parsing, then the server's own error text. The
// list is replaced only after all of them, so a refused reply leaves the page as it was.
bool ReplayLeaderboard::TakeReply(const std::string& body) {
    if (body.size() > GameManager::kMaxDownload) {
        Debug::LogError("top replays reply of " + std::to_string(body.size()) + " bytes is over the limit");
        return false;
    }
    auto reply = ReadReplaiesData(body);
    if (!reply) {
        Debug::LogError("top replays reply is not a replay list");
        return false;
    }
    if (!reply->error.empty()) {
        Debug::LogError("top replays: " + reply->error);
        return false;
    }
    // An empty list counts as a valid reply, but the rows shown so far stay.
    if (reply->replaies.empty()) return true;
    for (auto& row : items)
        if (row) row->item = nullptr;   // the rows point into the list replaced now
    replaies = std::move(reply->replaies);
    Refresh();
    return true;
}

engine::Routine ReplayLeaderboard::Request() {
    engine::WebForm form;
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("userID", ConfigFile::UserId());
    // The file name is appended directly, so the configured address has to end with its own slash.
    const std::string url = ConfigFile::SERVER_URL() + "get_top_replays.jsp";
    auto request = RequestManager::Get(url, form);
    if (request) {
        // Limits the body while it is received; TakeReply checks the size again because it is
        // public and can be given a body from elsewhere.
        request->SetMaxBodyBytes(GameManager::kMaxDownload);
        co_await request->Send();
    }
    if (!request || !request->error().empty()) {
        Debug::LogError((request ? request->error() : std::string("no request")) + " when requesting " + url);
        co_return;
    }
    TakeReply(request->text());
}

// The rows' item pointers are not engine references and are not remapped; UpdateItems sets them.
void ReplayLeaderboard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(betterList);
    for (auto& row : items) map.Remap(row);
}
