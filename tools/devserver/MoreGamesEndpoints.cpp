// The maker's other games, under the "more_games" host: "more_games/getmoregames" serves the
// list from "more_games.json", a fixed text a person edits; "more_games/getimage" draws a
// game's icon from its id.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ImageCodec.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

// Side of the square icon in pixels; the disc's radius, 96 / 3 = 32, follows from it.
constexpr int kIconSize = 96;

struct SampleGame {
    int id;
    const char* title;
    const char* description;
    const char* arTitle;
    const char* arDescription;
    const char* link;
};

// These rows feed the default text alone. Listed goes by the ids in the loaded text, so a row
// added here is not known while the file holds an older list.
const SampleGame kGames[] = {
    {11, "Zanthar Rally", "Gravel stages against the clock.", "\u0631\u0627\u0644\u064a \u0632\u0627\u0646\u062b\u0627\u0631",
     "\u0645\u0631\u0627\u062d\u0644 \u062d\u0635\u0649 \u0636\u062f \u0627\u0644\u0648\u0642\u062a.",
     "https://tavrosk.example/games/zanthar-rally"},
    {12, "Harbour Parking", "Park the big rigs by the docks.", "\u0645\u0648\u0627\u0642\u0641 \u0627\u0644\u0645\u064a\u0646\u0627\u0621",
     "\u0627\u0631\u0643\u0646 \u0627\u0644\u0634\u0627\u062d\u0646\u0627\u062a \u0642\u0631\u0628 \u0627\u0644\u0631\u0635\u064a\u0641.",
     "https://tavrosk.example/games/harbour-parking"},
};

std::string DefaultMoreGames() {
    // ordered_json keeps the keys in the order written here, where plain json would sort them.
    // is_released is the text "1", not a number.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SampleGame& g : kGames)
        list.push_back({{"id", g.id}, {"eng_title", g.title}, {"eng_description", g.description}, {"ar_title", g.arTitle},
                        {"ar_description", g.arDescription}, {"link", g.link}, {"is_released", "1"}});
    return nlohmann::ordered_json{{"data", list}}.dump(2) + "\n";
}

// Parses without exceptions: text that is not JSON becomes a discarded value, which fails
// is_object. An entry without an integer id is passed over and does not fail the list. The id is
// compared as long long, so a large number is not cut down to an int that happens to match.
bool Listed(const std::string& text, int id) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("data") || !j["data"].is_array()) return false;
    for (const auto& game : j["data"])
        if (game.is_object() && game.contains("id") && game["id"].is_number_integer() && game["id"].get<long long>() == id)
            return true;
    return false;
}

// A disc on a band, its colours from the id.
DevResponse Icon(int id) {
    engine::Picture picture{kIconSize, kIconSize, std::vector<std::uint8_t>(kIconSize * kIconSize * 4)};
    // The unsigned product wraps at 32 bits and gives an id the same colours on each call. Id 11
    // gives 3428989595; its top byte, 204, makes r = 80 + 204 % 160 = 124, and the other shifts
    // give g = 82 and b = 170. The modulo keeps the channels within 80 to 239, so they fit a byte.
    const auto hue = static_cast<std::uint32_t>(id) * 2654435761u;
    const std::uint8_t r = static_cast<std::uint8_t>(80 + (hue >> 24) % 160), g = static_cast<std::uint8_t>(80 + (hue >> 16) % 160),
                       b = static_cast<std::uint8_t>(80 + (hue >> 8) % 160);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const int dx = x - kIconSize / 2, dy = y - kIconSize / 2;
            const bool disc = dx * dx + dy * dy < (kIconSize / 3) * (kIconSize / 3);
            std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * kIconSize + x) * 4)];
            p[0] = disc ? 250 : r;
            p[1] = disc ? 245 : g;
            p[2] = disc ? 235 : b;
            p[3] = 255;
        }
    const auto bytes = engine::ImageCodec::EncodePNG(picture);
    DevResponse response = DevResponse::Text(std::string(bytes.begin(), bytes.end()));
    response.contentType = "image/png";
    return response;
}

// Takes one to nine digits: 999999999 still fits an int, so the sum cannot overflow. A sign or a
// space is refused, and "007" reads as 7. After false, id may hold a partial value.
bool ReadId(const std::string& text, int& id) {
    if (text.empty() || text.size() > 9) return false;
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        id = id * 10 + (c - '0');
    }
    return true;
}

} // namespace

// The handlers keep a reference to state, so it must outlive them.
void RegisterMoreGamesEndpoints(Router& router, ServerState& state) {
    state.files.EnsureDefault("more_games.json", DefaultMoreGames());
    router.Add("/more_games/getmoregames", [&state](const DevRequest&) {
        return DevResponse::Json(state.files.Load("more_games.json", DefaultMoreGames(), &StateStore::IsJsonObject));
    });
    router.Add("/more_games/getimage", [&state](const DevRequest& request) {
        const std::string missing = MissingField(request.form, {"game_id"});
        if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
        int id = 0;
        if (!ReadId(request.form.Get("game_id"), id)) return ErrorReply("error", "bad field game_id");
        // Icon can draw any id; this check limits it to listed games. An unlisted id gets a 404,
        // while a missing or malformed field gets an error reply.
        if (!Listed(state.files.Load("more_games.json", DefaultMoreGames(), &StateStore::IsJsonObject), id))
            return DevResponse::Status(404, "no such game");
        return Icon(id);
    });
}

} // namespace devserver
