// The local social network: "login" makes or renames the device's account and hands out a
// fresh token; the graph pages ("me", scores, "apprequests") need it as "access_token".
// Every other account on this stand-in is the player's friend; the invitable people are a
// fixed list a person edits ("social_invitable.json"). Tokens are stored only as their SHA-256
// and never logged.
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "engine/ImageCodec.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/SocialTables.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

// Name of the state file that Invitable re-reads on each call, so a person's edits show up without
// a restart.
const std::string kInvitableFile = "social_invitable.json";
// The name and text limits count bytes, not characters, because they are compared with
// std::string::size().
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxText = 512;
constexpr std::size_t kMaxRecipients = 100;
constexpr int kMinSide = 16, kMaxSide = 256;

struct Person {
    std::string id, name;
};

// Draws count decimal digits. With leadingNonZero the first one comes from 1 to 9, so an id keeps
// its full length even if it is later read as a number.
std::string RandomDigits(std::mt19937_64& random, int count, bool leadingNonZero) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const int low = i == 0 && leadingNonZero ? 1 : 0;
        // For a first digit with low 1, a draw of 17 gives 17 % 9 = 8, so '0' + 1 + 8 is '9';
        // later digits use % 10 and may be '0'.
        out += static_cast<char>('0' + low + static_cast<int>(random() % static_cast<unsigned>(10 - low)));
    }
    return out;
}

std::mt19937_64& Random() {
    static std::random_device device;
    // Two 32-bit draws fill the upper and lower half of the 64-bit seed. The generator is static,
    // so it is seeded once per run and successive calls continue one sequence.
    static std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return random;
}

// Gives the 64 lower-case hex digits under which a token is stored and looked up. Login and
// Authorise must both go through here, or a token would no longer match its row. A failed digest
// gives an empty string.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // The high half of the byte goes first: 0xAF becomes "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// An empty text is refused explicitly, since all_of is true for an empty range. The lambda takes
// unsigned char because isdigit is undefined for negative values.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A decimal integer that fits 64 bits, an optional minus first.
bool ReadDecimal(const std::string& text, long long& value) {
    // A lone "-" leaves no digits and is refused below.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // At most 18 digits pass, leading zeros included. The largest value, 999999999999999999, is
    // below the 64-bit limit of about 9.22e18, so stoll cannot throw. On false the caller's value
    // stays untouched.
    if (!AllDigits(digits) || digits.size() > 18) return false;
    value = std::stoll(text);
    return true;
}

bool ValidDevice(const std::string& device) {
    return device.size() >= 8 && device.size() <= 128 &&
           std::all_of(device.begin(), device.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// The HTTP status and the code in the body are separate numbers: a refused token answers with
// status 401 and code 190, a bad field with status 400 and code 100.
DevResponse GraphError(int status, const std::string& message, int code) {
    DevResponse r = DevResponse::Json(nlohmann::json{{"error", {{"message", message}, {"code", code}}}}.dump());
    r.status = status;
    return r;
}

DevResponse BadRequest(const std::string& message) { return GraphError(400, message, 100); }

std::string DefaultInvitable() {
    static const char* const names[] = {
        "Amira Haddad", "Bruno Costa",    "Carmen Ruiz",     "Dmitri Volkov",  "Elif Demir",     "Farid Nasser",
        "Greta Lind",   "Hugo Moreau",    "Ines Duarte",     "Jamal Saleh",    "Kaito Mori",     "Lena Fischer",
        "Mateo Alvarez", "Nadia Karim",   "Omar Khalil",     "Paula Jimenez",  "Quentin Blanc",  "Rania Aziz",
        "Sofia Rossi",  "Tariq Mansour",  "Uma Patel",       "Victor Hale",    "Wen Li",         "Ximena Soto",
        "Yusuf Amin",   "Zara Quinn",     "Adel Farouk",     "Bianca Neri",    "Cyrus Tehrani",  "Dalia Samir",
        "Emil Novak",   "Fatima Zahra",   "Gabriel Ortega",  "Hana Yousef",    "Ivan Petrov",    "Julia Weber",
        "Karim Bennani", "Lucia Romero",  "Malik Rahman",    "Noor Hassan"};
    nlohmann::json people = nlohmann::json::array();
    int n = 0;
    for (const char* name : names) {
        const std::string suffix = std::to_string(++n);
        // The zeros pad the counter to five places: the 7th name gets 900000000000007 and the 40th
        // 900000000000040. That makes 15 digits, the length Login gives new accounts.
        people.push_back({{"id", "9000000000" + std::string(5 - suffix.size(), '0') + suffix}, {"name", name}});
    }
    return nlohmann::json{{"people", people}}.dump(2) + "\n";
}

// The edited list: entries without a digit id and a name are left out.
std::vector<Person> Invitable(const StateStore& files) {
    std::vector<Person> out;
    // Parsing with exceptions off turns malformed text into a discarded value, which the is_object
    // test below rejects.
    const auto j = nlohmann::json::parse(files.Load(kInvitableFile, DefaultInvitable(), &StateStore::IsJsonObject),
                                         nullptr, false);
    // The contains test has to come before the subscript: j is const, and a const subscript needs
    // the key to exist. A list without a "people" array yields nobody.
    if (!j.is_object() || !j.contains("people") || !j["people"].is_array()) return out;
    for (const auto& p : j["people"]) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("name") || !p["name"].is_string())
            continue;
        const std::string id = p["id"].get<std::string>();
        // The same digits-only, 20-character limit is applied to ids in AppRequests and Picture,
        // so a listed person can be both invited and drawn.
        if (AllDigits(id) && id.size() <= 20) out.push_back({id, p["name"].get<std::string>()});
    }
    return out;
}

// Uses the host of the request itself, and builds the "<id>/picture" path that Picture takes apart
// again.
std::string PictureAddress(const DevRequest& request, const std::string& id) {
    return "http://" + request.host + kSocialBase + id + "/picture?width=50&height=50";
}

// The account whose token the request carries; a 401 reply otherwise.
bool Authorise(Database& db, const DevRequest& request, SocialAccount& account, DevResponse& refusal) {
    const std::string token = request.form.Get("access_token");
    std::optional<SocialAccount> found;
    // An empty or overlong token is turned down without hashing or a query; the ones Login issues
    // have 64 characters.
    if (!token.empty() && token.size() <= 128) db.Read([&] {
            found = FindSocialAccountByToken(db, Sha256Hex(token));
            return true;
        });
    // Exactly one output is filled: refusal when this returns false, account when it returns true.
    // Callers return the refusal at once and must not use the account in that case.
    if (!found) {
        refusal = GraphError(401, "Invalid access token", 190);
        return false;
    }
    account = *found;
    return true;
}

// Checks the fields, then finds or creates the account and replaces its token within a single
// Write. The plain token exists only here and in the reply; the table receives its hash.
DevResponse Login(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"name", "device"});
    if (!missing.empty()) return BadRequest("missing field " + missing);
    const std::string name = request.form.Get("name"), device = request.form.Get("device");
    // The UTF-8 check matters beyond storage: the JSON library's dump() throws on invalid UTF-8,
    // and the name is written into this and later replies.
    if (name.empty() || name.size() > kMaxName || !StateStore::IsUtf8Text(name)) return BadRequest("bad name");
    if (!ValidDevice(device)) return BadRequest("bad device");
    // 40 + 24 digits make a 64-digit token, leading zeros allowed.
    const std::string token = RandomDigits(Random(), 40, false) + RandomDigits(Random(), 24, false);
    std::string id;
    // The lookup, the search for a free id and the insert share one Write, so they are treated as
    // one unit of work. The id is captured by reference because the reply needs it afterwards.
    const bool stored = db.Write([&] {
        // A known device keeps its id and, with it, its score. Otherwise 15-digit ids are drawn
        // until one is not taken.
        if (auto known = FindSocialAccountByDevice(db, device))
            id = known->id;
        else
            do id = RandomDigits(Random(), 15, true);
            while (HasSocialAccount(db, id));
        // The row holds one token hash, so storing the new one makes the device's earlier token
        // stop working.
        return PutSocialAccount(db, id, name, device, Sha256Hex(token));
    });
    if (!stored) return BadRequest("cannot store the account");
    return DevResponse::Json(nlohmann::json{{"id", id}, {"name", name}, {"access_token", token}}.dump());
}

DevResponse Me(ServerState& server, const DevRequest& request) {
    SocialAccount me;
    DevResponse refusal;
    if (!Authorise(server.db, request, me, refusal)) return refusal;
    const std::string fields = request.form.Get("fields");
    nlohmann::json reply{{"id", me.id}, {"name", me.name}};
    // The longer word is tested first because "invitable_friends" also contains "friends"; in the
    // other order this branch would never be reached. One reply carries at most one of the two
    // lists.
    if (fields.find("invitable_friends") != std::string::npos) {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& p : Invitable(server.files))
            data.push_back({{"name", p.name}, {"id", p.id}, {"picture", {{"data", {{"url", PictureAddress(request, p.id)}}}}}});
        reply["invitable_friends"] = {{"data", data}};
    } else if (fields.find("friends") != std::string::npos) {
        std::vector<SocialAccount> others;
        server.db.Read([&] {
            others = SocialAccountsExcept(server.db, me.id);
            return true;
        });
        nlohmann::json data = nlohmann::json::array();
        for (const auto& a : others) data.push_back({{"name", a.name}, {"id", a.id}});
        reply["friends"] = {{"data", data}};
    }
    return DevResponse::Json(reply.dump());
}

// The token is checked before the field, so a bad token gets 401 even when the score is missing
// too. The new score replaces the old one whether it is higher or lower, and may be negative.
DevResponse PostScore(Database& db, const DevRequest& request) {
    SocialAccount me;
    DevResponse refusal;
    if (!Authorise(db, request, me, refusal)) return refusal;
    if (!request.form.Has("score")) return BadRequest("missing field score");
    long long score = 0;
    if (!ReadDecimal(request.form.Get("score"), score)) return BadRequest("bad score");
    if (!db.Write([&] { return SetSocialScore(db, me.id, score); })) return BadRequest("cannot store the score");
    return DevResponse::Json(R"({"success": true})");
}

// Unlike the friends list in Me, this one includes the caller if a score has been posted.
DevResponse Scores(Database& db, const DevRequest& request) {
    SocialAccount me;
    DevResponse refusal;
    if (!Authorise(db, request, me, refusal)) return refusal;
    std::vector<SocialAccount> scored;
    db.Read([&] {
        scored = ScoredSocialAccounts(db);
        return true;
    });
    nlohmann::json data = nlohmann::json::array();
    // Dereferencing the score relies on ScoredSocialAccounts selecting only rows whose score is
    // not NULL.
    for (const auto& a : scored) data.push_back({{"score", *a.score}, {"user", {{"name", a.name}, {"id", a.id}}}});
    return DevResponse::Json(nlohmann::json{{"data", data}}.dump());
}

DevResponse AppRequests(ServerState& server, const DevRequest& request) {
    SocialAccount me;
    DevResponse refusal;
    if (!Authorise(server.db, request, me, refusal)) return refusal;
    const std::string missing = MissingField(request.form, {"message", "title", "data", "to"});
    if (!missing.empty()) return BadRequest("missing field " + missing);
    // The id stays 0 until AddSocialRequest fills it in; recipients and time are set further down,
    // after the remaining checks.
    SocialRequest r{0, me.id, request.form.Get("message"), request.form.Get("title"), request.form.Get("data"), {}, 0};
    for (const std::string* text : {&r.message, &r.title, &r.data})
        if (text->size() > kMaxText || !StateStore::IsUtf8(*text)) return BadRequest("bad text");
    std::vector<std::string> asked;
    const std::string to = request.form.Get("to");
    // Splits at commas and skips empty pieces. For "12,,34" start goes 0, 3, 4, 7 and the pieces
    // are "12" and "34"; min() turns the npos of the last search into the end of the text.
    for (std::size_t start = 0; start < to.size();) {
        const std::size_t comma = std::min(to.find(',', start), to.size());
        if (comma > start) asked.push_back(to.substr(start, comma - start));
        start = comma + 1;
    }
    // The limit counts ids as sent, before duplicates and unknown ones are dropped.
    if (asked.size() > kMaxRecipients) return BadRequest("too many recipients");
    for (const auto& id : asked)
        if (!AllDigits(id) || id.size() > 20) return BadRequest("bad recipient");
    // The file is read before the Write begins, so no file access happens inside it.
    const auto people = Invitable(server.files);
    // Milliseconds since the system clock's epoch.
    r.time = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const bool stored = server.db.Write([&] {
        for (const auto& id : asked) {
            const bool person = std::any_of(people.begin(), people.end(), [&](const Person& p) { return p.id == id; });
            // Keeps ids that are an invitable person or an account, once each and in the order
            // asked. Unknown ids are dropped without an error: A, B, A with B unknown records just
            // A, and the reply's "to" shows what was kept.
            if ((person || HasSocialAccount(server.db, id)) && std::find(r.recipients.begin(), r.recipients.end(), id) == r.recipients.end())
                r.recipients.push_back(id);
        }
        return AddSocialRequest(server.db, r);
    });
    if (!stored) return BadRequest("cannot store the request");
    // The id was filled in through the reference by AddSocialRequest, so it may be read only after
    // a successful Write.
    return DevResponse::Json(nlohmann::json{{"request", std::to_string(r.id)}, {"to", r.recipients}}.dump());
}

// "<digits>/picture": a square-cornered PNG coloured from the id.
DevResponse Picture(ServerState& server, const DevRequest& request) {
    // The handler is registered for the kSocialBase prefix, so the path is at least that long.
    const std::string rest = request.path.substr(kSocialBase.size());
    const std::size_t slash = rest.find('/');
    const std::string id = rest.substr(0, slash);
    // The npos test must stay first: substr(npos) would throw for a path without a slash.
    if (slash == std::string::npos || rest.substr(slash) != "/picture" || !AllDigits(id) || id.size() > 20)
        return DevResponse::Status(404, "not found");
    long long width = 50, height = 50;
    // Text that is not a number is an error, while a number outside the range is clamped below:
    // 5000 becomes 256 and 4 becomes 16.
    if ((request.form.Has("width") && !ReadDecimal(request.form.Get("width"), width)) ||
        (request.form.Has("height") && !ReadDecimal(request.form.Get("height"), height)))
        return BadRequest("bad size");
    const auto people = Invitable(server.files);
    bool known = std::any_of(people.begin(), people.end(), [&](const Person& p) { return p.id == id; });
    // The database is asked only when the id is not on the invitable list.
    if (!known) server.db.Read([&] {
            known = HasSocialAccount(server.db, id);
            return true;
        });
    if (!known) return DevResponse::Status(404, "not found");
    engine::Picture pic;
    // Clamped while still 64 bits wide, so narrowing to int cannot change the value.
    pic.width = static_cast<int>(std::clamp<long long>(width, kMinSide, kMaxSide));
    pic.height = static_cast<int>(std::clamp<long long>(height, kMinSide, kMaxSide));
    // Three parts of one hash give the channels, each from 80 to 80 + 159 = 239. The same id
    // therefore keeps its colour from request to request within a run.
    const std::size_t hash = std::hash<std::string>{}(id);
    const std::uint8_t r = static_cast<std::uint8_t>(80 + hash % 160), g = static_cast<std::uint8_t>(80 + (hash >> 8) % 160),
                       b = static_cast<std::uint8_t>(80 + (hash >> 16) % 160);
    pic.rgba.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            // A lighter head and shoulders on the coloured ground.
            const float cx = static_cast<float>(x) / static_cast<float>(pic.width) - 0.5f;
            // Both axes are scaled by their own side, cx from -0.5 to below 0.5 and cy from 0 to
            // below 1, so a picture that is not square stretches the figure.
            const float cy = static_cast<float>(y) / static_cast<float>(pic.height);
            // A circle of radius 0.2, as 0.2 squared is 0.04. In a 50x50 picture pixel (25, 19)
            // gives cx 0 and cy 0.38, its centre.
            const bool head = cx * cx + (cy - 0.38f) * (cy - 0.38f) < 0.04f;
            // A circle of radius about 0.35 centred on the bottom edge, cut flat at 0.68. Pixel
            // (25, 30) has cy 0.6 and falls in neither shape, which leaves a gap as the neck.
            const bool body = cy > 0.68f && cx * cx + (cy - 1.0f) * (cy - 1.0f) < 0.12f;
            const int lift = head || body ? 70 : 0;
            // Rows follow one another with four bytes a pixel: at width 50, pixel (3, 2) starts at
            // (2 * 50 + 3) * 4 = 412.
            std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width) + static_cast<std::size_t>(x)) * 4];
            // A channel at 239 plus the lift of 70 is 309, so the sum is made as int and capped at
            // 255 before it is narrowed; otherwise it would wrap to a dark value.
            p[0] = static_cast<std::uint8_t>(std::min(255, r + lift));
            p[1] = static_cast<std::uint8_t>(std::min(255, g + lift));
            p[2] = static_cast<std::uint8_t>(std::min(255, b + lift));
            p[3] = 255;
        }
    const auto png = engine::ImageCodec::EncodePNG(pic);
    // The iterator pair keeps the zero bytes that a PNG contains. The content type is replaced
    // afterwards, since the reply is created as text.
    DevResponse response = DevResponse::Text(std::string(png.begin(), png.end()));
    response.contentType = "image/png";
    return response;
}

} // namespace

// The handlers hold references to the server and its database, so the server must outlive the
// router.
void RegisterSocialEndpoints(Router& router, ServerState& server) {
    server.files.EnsureDefault(kInvitableFile, DefaultInvitable());
    Database& db = server.db;
    router.Add(kSocialBase + "login", [&db](const DevRequest& r) { return Login(db, r); });
    router.Add(kSocialBase + "me", [&server](const DevRequest& r) { return Me(server, r); });
    router.Add(kSocialBase + "me/scores", [&db](const DevRequest& r) { return PostScore(db, r); });
    router.Add(kSocialBase + ConfigFile::FacebookAppId + "/scores", [&db](const DevRequest& r) { return Scores(db, r); });
    router.Add(kSocialBase + "apprequests", [&server](const DevRequest& r) { return AppRequests(server, r); });
    // Picture addresses contain the id and cannot be listed as fixed paths, hence the prefix.
    // Picture itself answers 404 for a path of another form.
    router.AddPrefix(kSocialBase, [&server](const DevRequest& r) { return Picture(server, r); });
}

} // namespace devserver
