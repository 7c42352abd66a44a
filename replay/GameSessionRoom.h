#pragma once
// The room's shared properties at one moment, as the session records them.
#include <cstdint>
#include <memory>
#include <string>

#include "replay/PropertyTable.h"

class BinaryReader;
class BinaryWriter;

class GameSessionRoom {
public:
    // Smallest encoded record: every text empty, with the WithAI byte.
    static constexpr std::size_t kMinRecordSize = 88;

    std::string name;
    std::int32_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool open = false;
    bool isLocalClientInside = false;
    bool visible = false;
    bool Full = false;
    double version = 0.0;
    bool sessionIsBlocked = false;
    std::string RoomType;
    std::int32_t PlayersCount = 0;
    std::int32_t MaxPlayers = 0;
    std::string gameTrack;
    std::int32_t goal0_lastCarId = 0;
    std::int32_t goal0_team = 0;
    std::int32_t goal1_lastCarId = 0;
    std::int32_t goal1_team = 0;
    std::int32_t goal2_lastCarId = 0;
    std::int32_t goal2_team = 0;
    std::int32_t goal3_lastCarId = 0;
    std::int32_t goal3_team = 0;
    std::int32_t GameTime = -1;
    std::int32_t BlueTeamScore = 0;
    std::int32_t RedTeamScore = 0;
    std::int32_t extraTimeAdded = 0;
    std::string gameMode;
    bool gameIsPlaying = false;
    std::string room_password;   // never written into a record
    std::string RedTeamName;
    std::string BlueTeamName;
    std::string Country;
    std::int32_t RedPlayersCount = 0;
    std::int32_t BluePlayersCount = 0;
    bool WithAI = false;
    float serializeVersion = 0.2f;

    // The password field is always written as "".
    void Write(BinaryWriter& writer) const;
    // Team scores become 0 and the goal owners -1 after reading; a record of version 0.1
    // or less has no WithAI byte and leaves WithAI as it was.
    void Read(BinaryReader& reader);
    std::shared_ptr<GameSessionRoom> Copy() const;
    // From a room listing: its name, counts and flags, and its properties (a missing
    // property, or one of another kind, gives the default).
    void FillFrom(const std::string& roomName, int listedPlayerCount, std::uint8_t listedMaxPlayers, bool isOpen,
                  bool isVisible, const PropertyTable& properties);
    // Applies the known keys of the table and returns their previous values, so that
    // applying the result undoes the change.
    PropertyTable SetPoperties(const PropertyTable& table);
    int GetMemSize() const;
    std::string WriteDebug() const;
};
