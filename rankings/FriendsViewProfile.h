#pragma once
// The popup that shows another player's public profile from "profile_info_jq.jsp": name,
// statistics, avatar, owned cars and the favourite-replay button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "rankings/ProfileInfo.h"

namespace engine {
class Material;
class Texture;
class UITable;
class UITexture;
}
class UIGridSelected;
class UILabelDynamic;
struct PlayerInfoReply;

class FriendsViewProfile : public engine::Behaviour {
public:
    FriendsViewProfile();
    FriendsViewProfile(const FriendsViewProfile&) = default;

    // Connect and total timeout of the profile post.
    static double HttpTimeoutSeconds;
    static std::shared_ptr<engine::Material> defaultAvatar;

    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<UILabelDynamic> name, level, coins, gems, goal_scored, games_won, xp, football_score,
        football_goal_count, football_win, football_lose, football_draw, win_percentage, football_highest_score,
        football_hot_trick, football_save_goal, football_shame_goal, football_pool_shot_goal,
        football_overtime_goal, football_long_goal, football_wall_walk;
    engine::Ref<engine::UITable> offset;
    std::string userId;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::GameObject> favoriteReplay;
    std::string profileId;
    std::optional<ProfileInfo> pi;

    void GetProfile(const std::string& id);
    void Setup(const ProfileInfo* info);
    void SetAvatar(std::shared_ptr<engine::Texture> picture);
    void OnDownloadDone(const std::string& id, const std::optional<PlayerInfoReply>& reply,
                        std::shared_ptr<engine::Texture> picture);
    void ViewReplay();

    // "12%" for 1 win of 8 games (halves to the even neighbour); "0%" without games.
    static std::string WinPercentage(std::int64_t wins, std::int64_t games);

protected:
    void OnCreate() override;
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine ProfileRequest(std::string id);
    engine::RoutineHandle request_;   // the profile request in flight
    void ForEachStatistic(void (*apply)(UILabelDynamic*, bool), bool shown);
};
