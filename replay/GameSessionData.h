#pragma once
// One recorded session detached from the scene: the header values and the ordered action
// list, with the session image read and written from its first byte to its last.
//
// Image: float version (0.1), name, userId, bundleId (texts), uint16 thumbnail length and
// that many bytes (written 0), float lastBallHitTime, int action count, then the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/GameAction.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"

namespace engine { class Texture2D; }
class BinaryReader;
class BinaryWriter;
class GameSessionPlayer;

class GameSessionData {
public:
    static constexpr float version = 0.1f;
    // Length of the image of an empty session with empty texts.
    static constexpr std::size_t kEmptyImageSize = 17;

    std::string name;
    std::string userId;
    std::string bundleId;
    float lastBallHitTime = 0.0f;
    ActionList actions;
    std::string fileName;   // not in the image
    float fileSize = 0.0f;  // whole kilobytes of that file
    std::int32_t crc = 0;   // CRC-32 of the stored image
    std::shared_ptr<engine::Texture2D> thumbnailTexture;   // not in the image

    std::vector<std::uint8_t> Write() const;
    void Write(BinaryWriter& writer) const;
    // Appends the image's records to `actions`. At the first bad record (unknown type id,
    // truncated data, a count or length beyond the bytes left) the read stops with one
    // logged error and returns false; the records read before it stay in `actions`.
    bool Read(BinaryReader& reader);
    bool Read(const std::vector<std::uint8_t>& bytes);
    bool Read(const std::uint8_t* data, std::size_t size);

    // Reads a type id and that type's record; nullptr with the reader failed ("not able to
    // read type " + id) for an id without a record type.
    static ActionPtr ReadAction(BinaryReader& reader);

    // Takes the header values and copies of the actions of a live session; name is kept.
    void FillFrom(const ActionList& sessionActions, float sessionLastBallHitTime, const std::string& sessionUserId,
                  const std::string& sessionBundleId, std::int32_t sessionCrc);
    // The same from a session: its last ball-hit time, user id, bundle id, CRC and log.
    void FillFrom(const GameSession& session);
    // The reverse for a full replay: the header values, and copies of the actions, linked.
    void SetTo(GameSession& session) const;
    // Copies of every action in order.
    static ActionList CopyActions(const ActionList& source);
    // What a full replay plays: copies of the actions with their state samples linked.
    ActionList CopyForReplay() const;

    // Cuts in-game goal replays: every goal record lasts 3.5 s and what starts after its
    // old end moves by the difference.
    void RemoveInReplayReplaies();
    float GetPeriod() const;
    // The Mode of the first initialisation record, or 100 (none).
    GameSession::Mode GetMode() const;
    // Estimated image size in kilobytes (diagnostics only).
    float GetMemSize() const;
    // The player of the last creation of that car, or 2147483647.
    std::int32_t GetPlayerIdFromCarId(std::int32_t carId) const;
    std::shared_ptr<GameSessionPlayer> GetPlayer(std::int32_t playerId) const;
    // The name of the player whose car made the last ball hit, or "".
    std::string GetGoalerName() const;
    // Debug listing, leaving out actions whose type name occurs among the excluded names.
    std::string WriteText(const std::vector<std::string>& excludedTypeNames = {}) const;

    template <class T>
    std::shared_ptr<T> GetFirstAction() const { return GameSessionUtil::GetFirstAction<T>(&actions); }
    template <class T>
    std::shared_ptr<T> GetLastAction() const { return GameSessionUtil::GetLastAction<T>(&actions); }
    template <class T>
    static std::shared_ptr<T> GetLastAction(const ActionList& list) { return GameSessionUtil::GetLastAction<T>(&list); }
};
