#pragma once
// One row of the local replays page: a slot's replay with its name, date, track, mode, length,
// size and thumbnail, and its buttons: watch, delete, save the running session into the slot
// (after naming it) and pin the replay as the favourite.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/BetterListItem.h"

class GameSession;
class GameSessionData;
class MessageInput;
namespace engine {
class GameObject;
class Texture2D;
class UILabel;
class UITexture;
}

class ReplayHistoryItem : public BetterListItem {
public:
    static constexpr int kThumbWidth = 300, kThumbHeight = 120;
    static constexpr const char* kNoThumbnail = "theme1/HD/test";
    static constexpr const char* kPin = "theme1/HD/pin";
    static constexpr const char* kPinned = "theme1/HD/pinned";

    ReplayHistoryItem();

    engine::Ref<engine::UILabel> index, replayName, playerName, arenaName, time, date, period, modeLabel, fileSizeLabel;
    engine::Ref<engine::UITexture> thumb;
    engine::Ref<engine::GameObject> playButton, deleteButton, replaceButton, pinButton;
    static std::vector<ReplayHistoryItem*> all;   // every row alive
    bool isGarage = false;
    engine::Ref<GameSession> session;
    std::shared_ptr<GameSessionData> item;
    int _index = -2;
    std::string replayNameStr;
    std::shared_ptr<GameSessionData> toSave;

    void SetItem(std::shared_ptr<GameSessionData> replay, int index);
    void OnView();
    void OnDelete();
    void onDeleteYes();
    void onDeleteNo() {}
    void Replace();
    void onOverrideYes();
    void onOverrideNo() {}
    void onNameChanged(MessageInput* input);
    void OnOK();
    void Pin();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);
    // The pin's "icon_save" picture: "pinned" or "pin".
    void ShowPinned(bool pinned);
    bool ShowsPinned() const { return pinnedShown_; }
    // What the row's picture widget shows now.
    std::shared_ptr<engine::Texture2D> ShownThumbnail() const { return shownThumbnail_; }

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine SaveWithThumbnail();
    void Save(std::shared_ptr<engine::Texture2D> picture);
    void ShowThumbnail(std::shared_ptr<engine::Texture2D> picture);
    // The row's session and whether the scene is a garage, taken once.
    void KnowTheScene();
    std::shared_ptr<engine::Texture2D> shownThumbnail_;
    bool sceneKnown_ = false;
    bool pinnedShown_ = false;
};

// Shared by both pages' rows: a press or drag on a row keeps the garage camera from orbiting.
void PauseGarageOrbit(float seconds);
