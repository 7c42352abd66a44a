/*
 * Fetches the list of other games once, then an icon for each, and stores both for later use.
 * DownloadList compares the raw reply with the stored text and ends early when they match, so
 * icons are fetched just for a changed list. Otherwise ReadReply checks the text, and FetchIcon
 * and StoreIcon run in turn for one game after another, passing the picture through currentIcon.
 * The object survives scene changes while this runs and destroys itself on each way out of
 * DownloadList.
 */
#include "rankings/DownloadMoreGames.h"

#include <nlohmann/json.hpp>
#include <span>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "social/IMResponeFriend.h"

namespace {

// A missing or null member is accepted and leaves out as it was; false is returned just for a
// value of another kind, which makes ReadReply refuse the whole list.
bool GameText(const nlohmann::json& game, const char* key, std::string& out) {
    const auto it = game.find(key);
    if (it == game.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

std::optional<DownloadMoreGames::MoreGames> DownloadMoreGames::ReadReply(const std::string& text) {
    if (text.size() > kMaxBody) return std::nullopt;
    // With exceptions switched off, bad JSON gives a discarded value, which is not an object and
    // so fails the next test.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("more games: the reply is not a JSON object");
        return std::nullopt;
    }
    MoreGames games;
    const auto data = j.find("data");
    // No "data" counts as a readable list without games, unlike a "data" of the wrong kind, which
    // is refused.
    if (data == j.end() || data->is_null()) return games;
    if (!data->is_array()) return std::nullopt;
    for (const auto& g : *data) {
        if (!g.is_object()) return std::nullopt;
        MoreGames::Game game;
        const auto id = g.find("id");
        if (id != g.end() && !id->is_null()) {
            if (!id->is_number_integer()) return std::nullopt;
            const long long v = id->get<long long>();
            // Checked while still 64 bits wide: 2147483648 is refused here, where a bare cast to
            // int would change its value.
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            game.id = static_cast<int>(v);
        }
        if (!GameText(g, "eng_title", game.eng_title) || !GameText(g, "eng_description", game.eng_description) ||
            !GameText(g, "ar_title", game.ar_title) || !GameText(g, "ar_description", game.ar_description) ||
            !GameText(g, "link", game.link) || !GameText(g, "is_released", game.is_released))
            return std::nullopt;
        games.data.push_back(std::move(game));
    }
    return games;
}

std::string DownloadMoreGames::IconPath(const std::string& engTitle) {
    // Named by the inbox's file rule, never by the server's text as it stands: "../x" must not
    // write outside the data folder.
    const std::string name = IMResponeFriend::FileId(engTitle);
    if (name.empty() || name == "." || name == "..") return "";
    return engine::Application::persistentDataPath() + "/" + name + ".png";
}

std::string DownloadMoreGames::BaseUrl() {
    const std::string own = PlayerPrefsWrapper::GetString("MoreGamesUrl", "");
    return own.empty() ? ConfigFile::MoreGamesServer() : own;
}

DownloadMoreGames::DownloadMoreGames() {}

void DownloadMoreGames::OnStart() {
    // The search finds this object too, so a count of 1 means it is alone.
    if (engine::FindObjectsOfType<DownloadMoreGames>().size() > 1) return;   // an earlier one still works
    engine::Application::SetRunInBackground(true);
    // The download spans several frames and would end with the scene if its object were destroyed
    // on a scene change.
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(DownloadList());
}

engine::Routine DownloadMoreGames::DownloadList() {
    const std::string url = BaseUrl() + "/more_games/getmoregames";
    Debug::Log("URL : " + url);
    auto request = RequestManager::Get(url);
    if (!request) {
        engine::Destroy(gameObject());
        co_return;
    }
    request->SetMaxBodyBytes(kMaxBody);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::Log("error in get games \n" + request->error());
        engine::Destroy(gameObject());
        co_return;
    }
    const std::string text = request->text();
    // The comparison is on the exact text, so a change in spacing alone counts as a new list. An
    // empty reply equals the default "" when nothing is stored and ends the run here.
    if (text == EncryptedPlayerPrefs::GetString(kStoredKey, "")) {
        engine::Destroy(gameObject());
        co_return;
    }
    Debug::Log(text);
    // Only a readable list is kept: an unreadable one would equal itself at the next start and
    // stop every later run before it reads anything.
    reader = ReadReply(text);
    if (!reader) {
        Debug::LogWarning("more games: an unreadable list is not stored");
        engine::Destroy(gameObject());
        co_return;
    }
    EncryptedPlayerPrefs::SetString(kStoredKey, text);
    for (auto& game : reader->data) {
        // The icons must be fetched one at a time, because FetchIcon returns its result through
        // the single currentIcon member; overlapping fetches would overwrite each other's picture.
        co_await FetchIcon(game.id);
        game.icon = currentIcon;
        if (game.icon) StoreIcon(game);
        EncryptedPlayerPrefs::Save();
    }
    engine::Destroy(gameObject());
}

engine::Routine DownloadMoreGames::FetchIcon(int id) {
    // Cleared first, so that a failed fetch leaves null and not the picture of the game before.
    currentIcon = nullptr;
    engine::WebForm form;
    form.AddField("game_id", std::to_string(id));
    const std::string url = BaseUrl() + "/more_games/getimage";
    Debug::Log("URL : " + url);
    auto request = RequestManager::Get(url, form);
    if (!request) co_return;
    // An icon may take 4194304 bytes, sixteen times the 262144 allowed for the list.
    request->SetMaxBodyBytes(4 * 1024 * 1024);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::Log("Error: " + request->error());
        co_return;
    }
    Debug::Log("more games icon of " + std::to_string(request->bytes().size()) + " bytes");
    auto icon = std::make_shared<engine::Texture2D>(2, 2);
    const std::string& bytes = request->bytes();
    if (!icon->LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        Debug::LogWarning("more games: the icon of " + std::to_string(id) + " is no picture");
        co_return;
    }
    currentIcon = icon;
}

// Needs a game whose icon is set, which DownloadList checks before the call. The file name comes
// from IconPath, while the size keys use the title unchanged, so a reader has to build the two
// names in the same two ways.
void DownloadMoreGames::StoreIcon(const MoreGames::Game& game) {
    const std::string path = IconPath(game.eng_title);
    if (path.empty()) {
        Debug::LogWarning("more games: no icon file for the title \"" + game.eng_title + "\"");
        return;
    }
    const auto png = game.icon->EncodeToPNG();
    if (png.empty() || !engine::AtomicFile::Write(path, std::span<const std::uint8_t>(png))) {
        Debug::LogWarning("more games: cannot write " + path);
        return;
    }
    // Width and height are written after the file, so a failed write does not record a size for a
    // picture that was not saved.
    EncryptedPlayerPrefs::SetInt(game.eng_title + "_w", game.icon->width());
    EncryptedPlayerPrefs::SetInt(game.eng_title + "_h", game.icon->height());
}
