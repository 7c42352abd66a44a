/*
 * Turns the text of a competition reply into checked records. ReadCompetitionReply cuts the text
 * to its first line, reads the record and, on request, proves that its three times parse, so that
 * SetCompetitionTime can rely on them. Failure is an empty optional, not an exception.
 */
#include "rankings/CompetitionRecords.h"

#include <limits>

#include "core/Debug.h"

std::optional<std::int64_t> ParseEpochMilliseconds(const std::string& text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size()) return std::nullopt;
    // Accumulate on the negative side, which holds one more value than the positive.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests before multiplying that the next step stays in range. At -922337203685477580 a
        // digit 8 passes and gives exactly kMin, while a 9 is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    // 9223372036854775808 without a sign ends here; negating kMin would overflow.
    if (value == kMin) return std::nullopt;
    return -value;
}

std::optional<CompetitionTimes> ReadCompetitionTimes(const Get_competition_2Reply& reply) {
    const auto start = ParseEpochMilliseconds(reply.Detail.Start);
    const auto end = ParseEpochMilliseconds(reply.Detail.End);
    const auto now = ParseEpochMilliseconds(reply.Now);
    if (!start || !end || !now) return std::nullopt;
    return CompetitionTimes{*start, *end, *now};
}

std::string FirstLine(const std::string& text) {
    const auto lf = text.find('\n');
    return lf == std::string::npos ? text : text.substr(0, lf);
}

std::optional<Get_competition_2Reply> ReadCompetitionReply(const std::string& text, bool timesRead) {
    auto reply = ReadReplyText<Get_competition_2Reply>(FirstLine(text));
    if (!reply) return std::nullopt;
    if (timesRead && reply->Error.empty() && !ReadCompetitionTimes(*reply)) {
        Debug::LogError("get_competition_2 : a time of the reply is not a 64-bit integer");
        return std::nullopt;
    }
    return reply;
}
