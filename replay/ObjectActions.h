#pragma once
// Records that make and remove a session's cars, ball and players (ids 4, 5, 6, 7, 14, 15).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "replay/GameAction.h"

class GameSessionPlayer;

class CreateBallAction : public GameAction {
public:
    CreateBallAction() { TypeId = 4; }
    bool Mine = false;
    std::int32_t PlayerId = 0;
    std::int32_t BallId = 0;

    const char* TypeName() const override { return "CreateBallAction"; }
    int GetMemSize() const override { return 19; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class CreateCarAction : public GameAction {
public:
    static constexpr const char* defaultCar = "Dodge_Challenger";

    CreateCarAction() { TypeId = 5; }
    std::int32_t PlayerId = 0;
    std::int32_t CarId = 0;
    bool Mine = false;
    std::string PrefabName;
    engine::Vector3 Position{};
    engine::Quaternion Rotation{};   // four plain floats in the record
    bool IsAI = false;
    std::string Customization;

    const char* TypeName() const override { return "CreateCarAction"; }
    int GetMemSize() const override;
    void Dump() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class DeleteBallAction : public GameAction {
public:
    DeleteBallAction() { TypeId = 6; }
    std::int32_t BallId = 0;

    const char* TypeName() const override { return "DeleteBallAction"; }
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class DeleteCarAction : public GameAction {
public:
    DeleteCarAction() { TypeId = 7; }
    std::int32_t CarId = 0;

    const char* TypeName() const override { return "DeleteCarAction"; }
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};

class AddPlayersAction : public GameAction {
public:
    AddPlayersAction() { TypeId = 14; }
    // Shared with the session's player lists once applied; empty means none.
    std::vector<std::shared_ptr<GameSessionPlayer>> players;

    const char* TypeName() const override { return "AddPlayersAction"; }
    int GetMemSize() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;

    // The players' ids, built once; nullptr when there are no players.
    const std::vector<std::int32_t>* GetPlayersArray() const;
    std::shared_ptr<GameSessionPlayer> GetPlayer(std::int32_t id) const;

private:
    mutable std::optional<std::vector<std::int32_t>> cachedArray_;
};

class RemovePlayersAction : public GameAction {
public:
    RemovePlayersAction() { TypeId = 15; }
    std::vector<std::int32_t> players;   // player ids

    const char* TypeName() const override { return "RemovePlayersAction"; }
    int GetMemSize() const override { return 14 + 4 * static_cast<int>(players.size()); }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};
