/*
 * Each record joins the data that is saved with the code that replays it on a session. Apply is
 * the coroutine entry and runs forward; Start does the work at once and takes a direction, which
 * lets the car and player records be undone. Some records also keep links to what they made or
 * took out. Those links are memory only, so an undo has to use the same record object that ran
 * forward, not a copy or one read back from storage.
 */
#pragma once
// Records that make and remove a session's cars, ball and players (ids 4, 5, 6, 7, 14, 15).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/GameAction.h"

class GameSessionPlayer;
class NetworkBall;
class NetworkRigidbody;

// Makes one ball. In a goal replay Apply prefers to clone the live session's ball and falls back
// to Start, which loads a template.
class CreateBallAction : public GameAction {
public:
    CreateBallAction() { TypeId = 4; }
    bool Mine = false;
    std::int32_t PlayerId = 0;
    // Given to the ball as its session id; DeleteBallAction finds the ball by the same number.
    std::int32_t BallId = 0;
    engine::Ref<NetworkBall> CreatedBall;   // run-time link, never written nor copied

    const char* TypeName() const override { return "CreateBallAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    // A goal replay's ball: a plain clone of the live one.
    void CachedApply(GameSession* session, engine::GameObject* liveBall);
    // A constant is enough, since the record has no field of varying length.
    int GetMemSize() const override { return 19; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Makes one car, or shows and hides it again once it exists. The first Start fills the links
// below, and later ones only switch that car on or off.
class CreateCarAction : public GameAction {
public:
    // The template used when the wanted one cannot be loaded; it is asked for without a quality
    // suffix.
    static constexpr const char* defaultCar = "Dodge_Challenger";

    CreateCarAction() { TypeId = 5; }
    // The player should be in the session before the car is made, because the owner is looked up
    // only then.
    std::int32_t PlayerId = 0;
    std::int32_t CarId = 0;
    bool Mine = false;
    std::string PrefabName;
    engine::Vector3 Position{};
    engine::Quaternion Rotation{};   // four plain floats in the record
    // In a live session this makes the car's network view outlive its owner and open to takeover.
    bool IsAI = false;
    std::string Customization;
    // Run-time links, never written nor copied.
    engine::Ref<engine::GameObject> CreatedCar;
    engine::Ref<NetworkRigidbody> CreatedCarRigid;
    // The link Start tests to tell a first run from a repeat. It is set together with
    // CreatedCarRigid, to the same component.
    engine::Ref<NetworkRigidbody> rigid;

    const char* TypeName() const override { return "CreateCarAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    // A goal replay's car: a hidden plain clone of the live one.
    void CachedApply(GameSession* session, engine::GameObject* liveCar);
    int GetMemSize() const override;
    void Dump() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Takes a ball out of the session and destroys it. No link is kept, so the ball is looked up by id
// on each start.
class DeleteBallAction : public GameAction {
public:
    DeleteBallAction() { TypeId = 6; }
    std::int32_t BallId = 0;

    const char* TypeName() const override { return "DeleteBallAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Takes a car out of the session: destroyed normally, but only switched off during a full replay
// so that a backward start can bring it back.
class DeleteCarAction : public GameAction {
public:
    DeleteCarAction() { TypeId = 7; }
    std::int32_t CarId = 0;
    // Filled by the first Start. It still reaches the car after the car has left the session's
    // list, which the backward start depends on.
    engine::Ref<NetworkRigidbody> car;   // run-time link, never written nor copied

    const char* TypeName() const override { return "DeleteCarAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

// Adds a group of players to the session's player and team lists; the backward start takes the
// same objects out.
class AddPlayersAction : public GameAction {
public:
    AddPlayersAction() { TypeId = 14; }
    // Shared with the session's player lists once applied; empty means none.
    std::vector<std::shared_ptr<GameSessionPlayer>> players;

    const char* TypeName() const override { return "AddPlayersAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    // Static, so a player list can be added or taken out without a record around it.
    static void DoAdd(const std::vector<std::shared_ptr<GameSessionPlayer>>& players, GameSession* session,
                      bool forward);
    int GetMemSize() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;

    // The players' ids, built once; nullptr when there are no players.
    const std::vector<std::int32_t>* GetPlayersArray() const;
    std::shared_ptr<GameSessionPlayer> GetPlayer(std::int32_t id) const;

private:
    // Mutable because the const getter fills it on first use; Read resets it.
    mutable std::optional<std::vector<std::int32_t>> cachedArray_;
};

// Takes players out by id and keeps the objects, because an id alone is not enough to put a player
// back.
class RemovePlayersAction : public GameAction {
public:
    RemovePlayersAction() { TypeId = 15; }
    std::vector<std::int32_t> players;   // player ids
    // The players the forward start took out, for the backward start; memory only.
    std::vector<std::shared_ptr<GameSessionPlayer>> removed;

    const char* TypeName() const override { return "RemovePlayersAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // Four bytes for each id: three players give 14 + 12 = 26.
    int GetMemSize() const override { return 14 + 4 * static_cast<int>(players.size()); }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};
