// The support chat's pages: "PostSupport" adds the player's message with the support's thank-you
// and answers what the client does not have yet; "UnreadSupport" counts the answers not sent
// to the client. The older label's "get_news.jsp" shares the same history.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/WallClock.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/SupportEndpoints.h"
#include "tools/devserver/SupportTables.h"

namespace devserver {

namespace {

// Both pages send this as "NextUpdate".
constexpr int kSupportInterval = 5;
// Counted in bytes, not characters: 1000 two-byte letters already reach the limit.
constexpr std::size_t kMaxMessageBytes = 2000;
// A non-empty admin name is what marks a row as an answer, both for the unread count and for
// "IsAdmin".
constexpr const char* kAgent = "Support";

long long SupportNowMs() { return engine::WallClock::EpochMilliseconds(); }

// A whole decimal number of at most 18 digits.
bool ReadIndex(const std::string& text, long long& out) {
    // The largest 18-digit number is below the long long limit of about 9.2e18, so the
    // multiplication below cannot overflow. Signs, spaces and an empty text are refused.
    if (text.empty() || text.size() > 18) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Returns the error text, or "" when the fields are fine. Absent fields pass, since required ones
// are checked by MissingField first. The UTF-8 check matters because these texts come back in
// replies, and the JSON library's dump throws on invalid UTF-8.
std::string BadSupportField(const Form& form, const std::vector<const char*>& names) {
    for (const char* name : names)
        if (form.Has(name) && !StateStore::IsUtf8(form.Get(name))) return std::string("bad field ") + name;
    if (form.Has("message") && form.Get("message").size() > kMaxMessageBytes) return "message too long";
    return "";
}

DevResponse CannotStore() { return ErrorReply("Error", "cannot store the message"); }

// An empty or absent message stores nothing and only fetches, so the client can poll with the same
// call. The handler keeps a reference to the state, which must outlive it.
Handler PostSupport(ServerState& state) {
    return [&state](const DevRequest& request) {
        const Form& form = request.form;
        const std::string missing = MissingField(form, {"userID", "playerName", "playerEmail", "from", "bundle"});
        if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
        const std::string bad = BadSupportField(form, {"userID", "playerName", "playerEmail", "message", "bundle"});
        if (!bad.empty()) return ErrorReply("Error", bad);
        long long from = 0;
        if (!ReadIndex(form.Get("from"), from)) return ErrorReply("Error", "bad field from");
        const std::string player = form.Get("userID");
        const std::string message = form.Get("message");
        std::vector<SupportRow> history;
        // Storing, reading and marking share one transaction: an answer added between the read and
        // the mark could otherwise count as delivered without being in this reply.
        const bool stored = state.db.Write([&] {
            if (!message.empty() && !StoreSupportMessage(state.db, player, form.Get("playerName"), message)) return false;
            history = SupportHistory(state.db, player);
            // Marks the whole history, whatever "from" says, as the rows before it are ones the
            // client claims to have.
            return SetSupportDelivered(state.db, player, static_cast<long long>(history.size()));
        });
        if (!stored) return CannotStore();
        // "from" is how many messages the client already holds. With 4 rows, 2 sends the rows at
        // positions 2 and 3, 4 sends none, and 9 cannot fit this history, so Reset is true and all
        // 4 are sent again.
        const bool reset = from > static_cast<long long>(history.size());
        nlohmann::json messages = nlohmann::json::array();
        for (std::size_t i = reset ? 0 : static_cast<std::size_t>(from); i < history.size(); ++i)
            messages.push_back({{"Message", history[i].message},
                                {"Time", std::to_string(history[i].time)},
                                {"AdminName", history[i].adminName}});
        nlohmann::json reply{{"Messages", messages}, {"NextUpdate", kSupportInterval}, {"Reset", reset}, {"Error", ""}};
        return DevResponse::Json(reply.dump());
    };
}

// Only reads: the delivered count moves in PostSupport, so asking repeatedly gives the same number
// until the client fetches.
Handler UnreadSupport(ServerState& state) {
    return [&state](const DevRequest& request) {
        const std::string missing = MissingField(request.form, {"userID", "bundle"});
        if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
        const std::string bad = BadSupportField(request.form, {"userID", "bundle"});
        if (!bad.empty()) return ErrorReply("Error", bad);
        long long unread = 0;
        const std::string player = request.form.Get("userID");
        state.db.Read([&] {
            const auto history = SupportHistory(state.db, player);
            const long long delivered = SupportDelivered(state.db, player);
            // Positions below the delivered count were already sent. With 4 rows, 2 delivered, the
            // player's own message at position 2 and an answer at 3, the result is 1.
            for (std::size_t i = 0; i < history.size(); ++i)
                if (static_cast<long long>(i) >= delivered && !history[i].adminName.empty()) ++unread;
            return true;
        });
        nlohmann::json reply{{"Unread", unread}, {"NextUpdate", kSupportInterval}, {"Error", ""}};
        return DevResponse::Json(reply.dump());
    };
}

} // namespace

// Both rows carry the same time, so only the insertion order puts the thank-you after the message.
// If the first insert fails, the second is not tried.
bool StoreSupportMessage(Database& db, const std::string& player, const std::string& playerName,
                         const std::string& message) {
    const long long now = SupportNowMs();
    return AddSupportMessage(db, {player, message, now, ""}) &&
           AddSupportMessage(db, {player, "Thank you, " + playerName + "! We read every message and answer soon.", now, kAgent});
}

// Walks the id-ordered history backwards to get the newest first, and leaves the delivered count
// untouched, so UnreadSupport still counts what was listed here.
nlohmann::json OlderSupportMessages(Database& db, const std::string& player) {
    nlohmann::json list = nlohmann::json::array();
    db.Read([&] {
        const auto history = SupportHistory(db, player);
        for (auto it = history.rbegin(); it != history.rend(); ++it)
            list.push_back({{"Text", it->message}, {"Time", std::to_string(it->time)}, {"IsAdmin", !it->adminName.empty()}});
        return true;
    });
    return list;
}

void RegisterSupportEndpoints(Router& router, ServerState& state) {
    router.Add(kInformationBase + "PostSupport", PostSupport(state));
    router.Add(kInformationBase + "UnreadSupport", UnreadSupport(state));
}

} // namespace devserver
