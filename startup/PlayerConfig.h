#pragma once
// The ban-information fetch ("get_ban_info.jsp"): each fetch is its own object, kept across
// scene loads until a ban reply arrives; the ban state is class-wide. Transport failures and
// null replies are retried inside the one routine every 3 s.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"

struct PlayerConfigReply {
    bool banned = false;
    std::string message;
    std::string timeRemain;   // milliseconds as decimal text
};

class PlayerConfig : public engine::Behaviour {
public:
    static constexpr float kRetryDelay = 3.0f;

    static inline bool isBanned = false;
    static inline std::string message;
    static inline std::int64_t timeRemaining = 0;
    static inline engine::DateTime startTime;

    static void GetPlayerConfig(const std::string& playerId);
    static std::string timeLeft();
    static std::string timeLeftDetail();
    // Milliseconds of ban left on the local clock (negative once it ran out).
    static std::int64_t Remaining();

    // A decimal 64-bit integer, else none.
    static std::optional<std::int64_t> ParseMilliseconds(const std::string& text);

    enum class ReplyKind { Record, Null, Unreadable };
    static ReplyKind Read(const std::string& text, PlayerConfigReply& reply);

    static void ResetForTests();

    engine::Routine Fetch(std::string playerId);
};
