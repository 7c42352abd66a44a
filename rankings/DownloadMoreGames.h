#pragma once
// The maker's list of its other games: fetched once a run from the "more_games" host (or the
// profile's "MoreGamesUrl"), kept with its icons in the data folder for the "OtherGames"
// screen. It lives across scene loads until the list and icons are stored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Texture2D;
}

class DownloadMoreGames : public engine::Behaviour {
public:
    struct MoreGames {
        struct Game {
            int id = 0;
            std::string eng_title;
            std::string eng_description;
            std::string ar_title;
            std::string ar_description;
            std::string link;
            std::string is_released;
            std::shared_ptr<engine::Texture2D> icon;   // filled locally
        };
        std::vector<Game> data;
    };
    static constexpr const char* kStoredKey = "more_games_data";
    static constexpr std::size_t kMaxBody = 256 * 1024;

    // The list, or none (logged) when the text is no such record: a member of the wrong kind
    // makes it unreadable.
    static std::optional<MoreGames> ReadReply(const std::string& text);
    // The icon's file in the data folder for a title; "" when the title names no file.
    static std::string IconPath(const std::string& engTitle);
    // The list's base address: the profile's "MoreGamesUrl" when set, else the settings' host.
    static std::string BaseUrl();

    DownloadMoreGames();
    DownloadMoreGames(const DownloadMoreGames&) = default;

    std::optional<MoreGames> reader;
    std::shared_ptr<engine::Texture2D> currentIcon;

protected:
    void OnStart() override;

private:
    engine::Routine DownloadList();
    engine::Routine FetchIcon(int id);
    void StoreIcon(const MoreGames::Game& game);
};
