/*
 * Shows one slot of the local replays page in a row and carries out what its buttons ask. SetItem
 * can fill the same row again with another slot, so the other methods work on the current item and
 * _index. Saving goes in stages, from Replace through onOverrideYes, onNameChanged and OnOK to
 * SaveWithThumbnail and Save, with replayNameStr and toSave carrying the state between them.
 * Deleting and saving also update the list held by ReplayHistory::instance, while pinning changes
 * the favourite kept in AvatarManager.
 */
#include "replay/ReplayHistoryItem.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "menus/TrackListData.h"
#include "profile/AvatarManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayRowTexts.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/MessageInput.h"

// Raw pointers: OnCreate adds the row and OnDestroyed must take it out again, because Pin walks
// the whole vector.
std::vector<ReplayHistoryItem*> ReplayHistoryItem::all;

namespace {

constexpr const char* kThumbSuffix = "_thumb.jpg";
constexpr int kThumbDepthBits = 16;

void Say(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

std::string TrackName(const std::string& scene) {
    const auto track = TrackListData::GetDataOf(scene);
    return track ? track->readableName : "";
}

// The negated test also turns NaN into 0, and the upper bound keeps the cast within int, beyond
// which it is undefined. 75.9 gives 75, 3e9 gives 2147483647.
int WholeSeconds(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return seconds >= 2147483520.0f ? 2147483647 : static_cast<int>(seconds);
}

// The session's main camera drawn once into a width x height picture.
std::shared_ptr<engine::Texture2D> CameraPicture(GameSession& session, int width, int height) {
    engine::GameObject* go = session.FindMainCamera();
    engine::Camera* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        Debug::LogError("no main camera for the replay's thumbnail");
        return nullptr;
    }
    auto target = std::make_shared<engine::RenderTexture>(width, height, kThumbDepthBits);
    target->Create();
    // Both the camera's target and the active render texture are borrowed and put back: target is
    // released when this function returns, and ReadPixels copies from whichever texture is active.
    engine::RenderTexture* screenTarget = camera->targetTexture.get();
    camera->targetTexture = target.get();
    camera->Render();
    engine::RenderTexture* before = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target.get());
    auto picture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24);
    picture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture->Apply();
    engine::RenderTexture::SetActive(before);
    camera->targetTexture = screenTarget;
    return picture;
}

} // namespace

// Only ever raises DisableRotating: a drag's 0.1 leaves a press's 0.2 standing. Without an
// instance the scene is searched, and with no orbit found nothing happens.
void PauseGarageOrbit(float seconds) {
    CameraRotate* orbit = CameraRotate::instance ? CameraRotate::instance.get() : engine::FindObjectOfType<CameraRotate>();
    if (orbit && orbit->DisableRotating < seconds) orbit->DisableRotating = seconds;
}

// The strings are the names by which messages reach these methods, so a renamed method must keep
// its string. The dialogs are handed only the row's game object, and their answers arrive through
// these entries.
ReplayHistoryItem::ReplayHistoryItem() {
    RegisterMessage("OnView", &ReplayHistoryItem::OnView);
    RegisterMessage("OnDelete", &ReplayHistoryItem::OnDelete);
    RegisterMessage("onDeleteYes", &ReplayHistoryItem::onDeleteYes);
    RegisterMessage("onDeleteNo", &ReplayHistoryItem::onDeleteNo);
    RegisterMessage("Replace", &ReplayHistoryItem::Replace);
    RegisterMessage("onOverrideYes", &ReplayHistoryItem::onOverrideYes);
    RegisterMessage("onOverrideNo", &ReplayHistoryItem::onOverrideNo);
    RegisterMessage("onNameChanged", &ReplayHistoryItem::onNameChanged);
    RegisterMessage("OnOK", &ReplayHistoryItem::OnOK);
    RegisterMessage("Pin", &ReplayHistoryItem::Pin);
    RegisterMessage("OnPress", &ReplayHistoryItem::OnPress);
    RegisterMessage("OnDrag", &ReplayHistoryItem::OnDrag);
}

void ReplayHistoryItem::OnCreate() {
    BetterListItem::OnCreate();
    all.push_back(this);
}

void ReplayHistoryItem::OnDestroyed() { all.erase(std::remove(all.begin(), all.end(), this), all.end()); }

// Runs from SetItem or OnStart, whichever comes first, and then keeps its answer. When no session
// was found, OnOK looks at GameSession::Instance again.
void ReplayHistoryItem::KnowTheScene() {
    if (sceneKnown_) return;
    sceneKnown_ = true;
    session = GameSession::Instance.get();
    isGarage = NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name());
}

void ReplayHistoryItem::OnStart() {
    KnowTheScene();
    if (!session || session->IsReplay) Show(replaceButton.get(), false);
}

// The picture is remembered even without a thumb widget, because Pin takes the favourite's
// thumbnail from shownThumbnail_.
void ReplayHistoryItem::ShowThumbnail(std::shared_ptr<engine::Texture2D> picture) {
    shownThumbnail_ = picture;
    if (!thumb) return;
    if (picture) thumb->SetMainTexture(std::move(picture));
    else thumb->SetMainTexture(engine::Resources::Load<engine::Texture>(kNoThumbnail));
}

// pinnedShown_ changes only once the icon's texture widget is found, so ShowsPinned reports what
// was drawn, not what was asked for.
void ReplayHistoryItem::ShowPinned(bool pinned) {
    engine::Transform* icon = pinButton ? pinButton->transform()->Find("icon_save") : nullptr;
    auto* picture = icon ? icon->gameObject()->GetComponent<engine::UITexture>() : nullptr;
    if (!picture) return;
    pinnedShown_ = pinned;
    picture->SetMainTexture(engine::Resources::Load<engine::Texture>(pinned ? kPinned : kPin));
}

void ReplayHistoryItem::SetItem(std::shared_ptr<GameSessionData> replay, int at) {
    // The page may fill its rows before their own start.
    OnCreated();
    KnowTheScene();
    item = std::move(replay);
    _index = at;
    Say(index.get(), std::to_string(at + 1));
    engine::Vector3 scale = targetScale;
    // A null replay has two meanings: with an index from 0 up it is an empty slot, which keeps its
    // number and height; with -1 there is no slot, and the row is flattened.
    if (!item && at == -1) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    if (item) {
        Say(replayName.get(), item->name);
        Say(playerName.get(), "");
        // Date and track come from the recording's own initialisation record. Without one the
        // labels are cleared, or a reused row would go on showing the previous slot's texts.
        if (auto init = item->GetFirstAction<SessionInitializeAction>()) {
            Say(date.get(), ReplayRowTexts::ShortDate(init->date));
            Say(time.get(), ReplayRowTexts::ShortTime(init->date));
            Say(arenaName.get(), TrackName(init->Scene));
        } else {
            Say(date.get(), "");
            Say(time.get(), "");
            Say(arenaName.get(), "");
        }
        ShowThumbnail(item->thumbnailTexture);
        Say(period.get(), ReplayRowTexts::Period(WholeSeconds(item->GetPeriod())));
        Say(modeLabel.get(), ReplayRowTexts::ModeName(item->GetMode()));
        Say(fileSizeLabel.get(), ReplayRowTexts::Kilobytes(item->fileSize));
        Show(playButton.get(), true);
        Show(deleteButton.get(), true);
        Show(pinButton.get(), true);
        ShowPinned(item->crc == AvatarManager::favoritReplayCrc);
    } else {
        for (auto* label : {replayName.get(), playerName.get(), arenaName.get(), time.get(), date.get(), period.get(),
                            modeLabel.get(), fileSizeLabel.get()})
            Say(label, "");
        ShowThumbnail(nullptr);
        Show(playButton.get(), false);
        Show(deleteButton.get(), false);
        Show(pinButton.get(), false);
    }
    // Decided on every fill, for empty slots too, since those can be saved into. It takes a
    // running session that is not itself a replay.
    Show(replaceButton.get(), !GameManager::IsFullReplay && !isGarage && session && !session->IsReplay);
}

void ReplayHistoryItem::OnView() {
    if (!item) return;
    if (GameManager* manager = GameManager::Instance()) manager->ShowFullReplay(item, false);
}

void ReplayHistoryItem::OnDelete() {
    if (item) GuiManager::ShowDeleteReplayConfirmation(gameObject());
}

// The order matters: Delete needs item, and the loop must compare before item is reset, as a null
// item would match only entries that are already empty. Refresh comes last so that the rows are
// filled from the changed list.
void ReplayHistoryItem::onDeleteYes() {
    if (!item) return;
    GameManager::Delete(*item);
    if (ReplayHistory* history = ReplayHistory::instance.get()) {
        for (auto& entry : history->replaies)
            if (entry == item) entry = nullptr;
    }
    item = nullptr;
    if (ReplayHistory* history = ReplayHistory::instance.get()) history->Refresh();
}

void ReplayHistoryItem::Replace() {
    if (item) GuiManager::ShowOverrideReplayConfirmation(gameObject());
    else onOverrideYes();
}

// Seeds the name, so that OK without an edit saves under the old replay's name, or "Replay" for an
// empty slot.
void ReplayHistoryItem::onOverrideYes() {
    replayNameStr = item ? item->name : "Replay";
    GuiManager::ShowEnterNameMessage(gameObject(), replayNameStr);
}

void ReplayHistoryItem::onNameChanged(MessageInput* input) {
    if (input) replayNameStr = input->Text();
}

// The snapshot is taken here, before the routine waits for the end of the frame. An index outside
// 0 to kSlots - 1, such as the initial -2, ends the save without a message.
void ReplayHistoryItem::OnOK() {
    GameSession* live = session ? session.get() : GameSession::Instance.get();
    if (!live || _index < 0 || _index >= GameManager::kSlots) return;
    toSave = live->Snapshot();
    if (!toSave) return;
    toSave->name = replayNameStr;
    toSave->userId = ConfigFile::UserId();
    toSave->bundleId = GameConfig::bundleIdentifier();
    StartRoutine(SaveWithThumbnail());
}

engine::Routine ReplayHistoryItem::SaveWithThumbnail() {
    co_await engine::WaitForEndOfFrame();
    // Looked up again because the session may have gone during the wait; the replay is then still
    // saved, just without a picture.
    GameSession* live = session ? session.get() : GameSession::Instance.get();
    Save(live ? CameraPicture(*live, kThumbWidth, kThumbHeight) : nullptr);
}

void ReplayHistoryItem::Save(std::shared_ptr<engine::Texture2D> picture) {
    if (!toSave) return;
    // Moving toSave out leaves it null, so another call without a new OnOK does nothing. The
    // thumbnail must be set before SetItem, which shows it from the item.
    auto saving = std::move(toSave);
    saving->thumbnailTexture = picture;
    const std::vector<std::uint8_t> bytes = saving->Write();
    const std::int32_t count = GameSession::SaveReplay(bytes, _index);
    if (count < 0) {
        // The slot keeps what it had: no row change, no thumbnail beside a missing file.
        GuiManager::ShowCustomMessage("Replay not saved");
        return;
    }
    // Integer division drops the remainder: 1,536 bytes are held as 1 kb. Pin compares this figure
    // with its limit.
    saving->fileSize = static_cast<float>(count / 1024);
    saving->crc = GameManager::ReplayCrc(bytes);
    saving->fileName = GameManager::SlotPath(_index);
    SetItem(saving, _index);
    // The page's list needs the new object as well, or its next fill would bring back the old
    // replay.
    if (ReplayHistory* history = ReplayHistory::instance.get()) {
        if (_index < static_cast<int>(history->replaies.size())) history->replaies[static_cast<std::size_t>(_index)] = saving;
    }
    if (!picture) return;
    // The picture is written last, and a failure is only logged, because the replay itself is
    // already saved.
    const std::vector<std::uint8_t> jpeg = picture->EncodeToJPG();
    if (!engine::AtomicFile::Write(saving->fileName + kThumbSuffix, std::span<const std::uint8_t>(jpeg)))
        Debug::LogError("thumbnail not written: " + saving->fileName + kThumbSuffix);
}

// Prefers the page's entry for this slot, falling back on the row's item when there is no page or
// the index does not fit. The limit is inclusive: 1024 kb passes, 1025 is refused.
void ReplayHistoryItem::Pin() {
    ReplayHistory* history = ReplayHistory::instance.get();
    std::shared_ptr<GameSessionData> replay =
        history && _index >= 0 && _index < static_cast<int>(history->replaies.size()) ? history->replaies[static_cast<std::size_t>(_index)] : item;
    if (!replay) return;
    if (replay->fileSize > static_cast<float>(ReplayHistory::kMaxFavouriteKb)) {
        GuiManager::ShowCustomMessage("Can not make replay more than 1 mb as favorite");
        return;
    }
    AvatarManager::favoritReplayCrc = replay->crc;
    if (shownThumbnail_) AvatarManager::favoritRelayThumb = shownThumbnail_;
    // All rows are visited because the earlier favourite's row has to lose its mark.
    for (ReplayHistoryItem* row : all) row->ShowPinned(row->_index == _index);
}

void ReplayHistoryItem::OnPress(bool pressed) {
    if (pressed) PauseGarageOrbit(0.2f);
}

void ReplayHistoryItem::OnDrag(engine::Vector2) { PauseGarageOrbit(0.1f); }

// A new Ref member must be added here, or it would keep its old target after a remap. The shared
// pointers take no part.
void ReplayHistoryItem::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* label : {&index, &replayName, &playerName, &arenaName, &time, &date, &period, &modeLabel, &fileSizeLabel})
        map.Remap(*label);
    map.Remap(thumb);
    map.Remap(playButton);
    map.Remap(deleteButton);
    map.Remap(replaceButton);
    map.Remap(pinButton);
    map.Remap(session);
}
