#pragma once
// The avatar service: finds any player's picture by id and size through the player
// information page and a picture download, keeping every answer for its life; and the
// player's avatar, told when the sign-in state changes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "social/PlayerInfoReply.h"

namespace engine {
class Texture2D;
}
struct DownloadTask;

class AvatarManager : public engine::Behaviour {
public:
    enum class AvatarSize { Small = 0, Medium = 1, Large = 2 };
    using Picture = std::shared_ptr<engine::Texture2D>;
    using AvatarCallback =
        std::function<void(const std::string& id, const std::optional<PlayerInfoReply>& reply, Picture picture)>;

    struct AvatarRequest {
        std::string UserID;
        AvatarSize Size = AvatarSize::Small;
        std::optional<PlayerInfoReply> Reply;
        std::shared_ptr<DownloadTask> Task;
        Picture Texture;
        bool Process = false;
        bool Fail = false;
        bool Done = false;
        void OnDone(const std::shared_ptr<DownloadTask>& task);
    };

    static AvatarManager* Instance;
    static int favoritReplayCrc;
    static Picture favoritRelayThumb;
    // Connect and total timeout of the player information posts.
    static double HttpTimeoutSeconds;
    static constexpr int kMaxLookups = 6;

    std::vector<std::shared_ptr<AvatarRequest>> requests;

    // onDone runs exactly once; the service object is made when the scene has none.
    static void GetAvatar(const std::string& id, AvatarSize size, AvatarCallback onDone);
    static void GetAvatar(const std::string& id, AvatarCallback onDone);
    static engine::Routine GetAvatarCoroutine(std::string id, AvatarCallback onDone);
    static engine::Routine GetAvatarCoroutine(std::string id, AvatarSize size, AvatarCallback onDone);
    // "&size=32", "&size=64" or "&size=128".
    static std::string SizeParameter(AvatarSize size);

    void OnLogInChanged();
    int logInChanges = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
