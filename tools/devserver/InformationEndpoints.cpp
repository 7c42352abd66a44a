// The news pages (the support chat's pages are in SupportEndpoints.cpp): the garage strip's lines ("get_news.jsp") and the race board's lines
// ("get_news_2.jsp"), per language, from "news.json", a fixed text a person edits.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"
#include "tools/devserver/SupportEndpoints.h"

namespace devserver {

namespace {

// Sent as "NextUpdate" in each successful news reply.
constexpr int kNewsInterval = 60;

// Builds the starting text of "news.json": an object keyed by language code, each holding a
// "garage" and a "race" array. NewsLines looks up these same keys, and "EN" must stay because it
// is the fallback for the other languages.
std::string DefaultNews() {
    nlohmann::json j;
    j["EN"] = {{"garage",
                {"Welcome back to Brimhalt, driver!", "New liveries arrive in the paint shop every week.",
                 "Hold a long drift to fill your score multiplier."}},
               {"race", {"Brimhalt Speedway: mind the hairpin after the bridge.", "Drift clean, drift long, drift Brimhalt.",
                         "Weekly competition ends on Sunday night."}}};
    j["AR"] = {{"garage",
                {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643 \u0645\u062c\u062f\u062f\u0627 \u0641\u064a \u0628\u0631\u064a\u0645\u0647\u0627\u0644\u062a!",
                 "\u0623\u0644\u0648\u0627\u0646 \u062c\u062f\u064a\u062f\u0629 \u0643\u0644 \u0623\u0633\u0628\u0648\u0639.",
                 "\u0627\u0646\u062c\u0631\u0641 \u0637\u0648\u064a\u0644\u0627 \u0644\u062a\u0636\u0627\u0639\u0641 \u0646\u0642\u0627\u0637\u0643."}},
               {"race",
                {"\u0627\u0646\u062a\u0628\u0647 \u0644\u0644\u0645\u0646\u0639\u0637\u0641 \u0628\u0639\u062f \u0627\u0644\u062c\u0633\u0631.",
                 "\u0627\u0646\u062c\u0631\u0641 \u0628\u062b\u0628\u0627\u062a.",
                 "\u062a\u0646\u062a\u0647\u064a \u0627\u0644\u0645\u0633\u0627\u0628\u0642\u0629 \u0627\u0644\u0623\u0633\u0628\u0648\u0639\u064a\u0629 \u064a\u0648\u0645 \u0627\u0644\u0623\u062d\u062f."}}};
    j["ES"] = {{"garage",
                {"\u00a1Bienvenido de nuevo a Brimhalt, piloto!", "Nuevas pinturas cada semana en el taller.",
                 "Mant\u00e9n un derrape largo para llenar el multiplicador."}},
               {"race", {"Cuidado con la horquilla tras el puente.", "Derrapa limpio, derrapa largo.",
                         "La competici\u00f3n semanal termina el domingo."}}};
    return j.dump(2) + "\n";
}

// The language's lines of kind ("garage" or "race") joined by line feeds; an unknown
// language gets the English ones.
std::string NewsLines(const nlohmann::json& news, const std::string& language, const char* kind) {
    // Gives null when the language is absent, is not an object, or has no array under kind, so a
    // language with only "garage" lines still gets the English "race" lines. An empty array counts
    // as found and yields an empty text without falling back. The pointer refers into news and is
    // valid only while that object lives.
    const auto pick = [&](const std::string& code) -> const nlohmann::json* {
        const auto it = news.find(code);
        if (it == news.end() || !it->is_object()) return nullptr;
        const auto lines = it->find(kind);
        return lines != it->end() && lines->is_array() ? &*lines : nullptr;
    };
    const nlohmann::json* lines = pick(language);
    if (!lines) lines = pick("EN");
    std::string joined;
    if (!lines) return joined;
    for (const auto& line : *lines) {
        // A person edits the file, so an entry that is not a string is passed over;
        // get<std::string> would throw on it.
        if (!line.is_string()) continue;
        // The line feed goes before a line once there is text, so none trails at the end: "a", "",
        // "b" gives "a\n\nb", while an empty first line vanishes, "", "a" giving just "a".
        if (!joined.empty()) joined += '\n';
        joined += line.get<std::string>();
    }
    return joined;
}

// The older support label posts "userId" (and a "msgText") instead of a language: it gets the
// English lines with the player's support history.
Handler NewsPage(ServerState& state, const char* kind, bool withSupport) {
    // The handler keeps a reference to state and the bare kind pointer, so both must outlive the
    // router's use of it; the callers pass string literals for kind.
    return [&state, kind, withSupport](const DevRequest& request) {
        const Form& form = request.form;
        // Decides which fields are required. On a page without support a "userId" is ignored and
        // "language" is still demanded.
        const bool older = withSupport && form.Has("userId");
        const std::string missing = MissingField(form, older ? std::vector<const char*>{"userId", "bundle"}
                                                             : std::vector<const char*>{"language", "bundle"});
        if (!missing.empty()) return ErrorReply("Error", "missing field " + missing);
        // The older form need not send a language and then gets "EN", but one that it does send is
        // used.
        const std::string language = form.Has("language") ? form.Get("language") : "EN";
        if (!StateStore::IsUtf8Text(language)) return ErrorReply("Error", "bad field language");
        // Loaded and parsed on each request. With exceptions turned off, text that does not parse
        // gives a discarded value, in which NewsLines finds nothing, so "News" becomes an empty
        // string instead of the request throwing.
        const auto news =
            nlohmann::json::parse(state.files.Load("news.json", DefaultNews(), &StateStore::IsJsonObject), nullptr, false);
        nlohmann::json reply{{"News", NewsLines(news, language, kind)}, {"NextUpdate", kNewsInterval}, {"Error", ""}};
        if (older) {
            const std::string player = form.Get("userId");
            const std::string text = form.Get("msgText");
            // These checks come before the write, so a refused request stores nothing. Text placed
            // in the reply has to be UTF-8 too, since dump throws on invalid bytes.
            if (!StateStore::IsUtf8(player) || !StateStore::IsUtf8(text)) return ErrorReply("Error", "bad field msgText");
            // Counts bytes, not characters: exactly 2000 passes, which is 1000 Arabic letters at
            // two bytes each.
            if (text.size() > 2000) return ErrorReply("Error", "message too long");
            // An empty text skips the write, so the label can ask for its history without adding a
            // message.
            if (!text.empty() && !state.db.Write([&] { return StoreSupportMessage(state.db, player, "driver", text); }))
                return ErrorReply("Error", "cannot store the message");
            // Read after the write, so that the history can include the message just sent.
            reply["SupportMessages"] = OlderSupportMessages(state.db, player);
        }
        return DevResponse::Json(reply.dump());
    };
}

} // namespace

void RegisterInformationEndpoints(Router& router, ServerState& state) {
    // Puts the default text in place before the routes that load it are added.
    state.files.EnsureDefault("news.json", DefaultNews());
    // Only the garage page accepts the older support form; the race page is registered with
    // support off.
    router.Add(kInformationBase + "get_news.jsp", NewsPage(state, "garage", true));
    router.Add(kInformationBase + "get_news_2.jsp", NewsPage(state, "race", false));
    RegisterSupportEndpoints(router, state);
}

} // namespace devserver
