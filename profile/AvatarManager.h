#pragma once
// The avatar service: finds any player's picture by id and size through the player
// information page and a picture download, keeping every answer for its life; and the
// player's own large avatar (looked up at start and on sign-in, replaced by an upload),
// announced through OnAvatarChanged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/PlayerInfoReply.h"

namespace engine {
class Texture2D;
}
struct DownloadTask;

class AvatarManager : public engine::Behaviour {
public:
    enum class AvatarSize { Small = 0, Medium = 1, Large = 2 };
    enum class CallBacks { UploadSuccess = 1, UploadFailed = 2 };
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

    using _OnAvatarChanged = engine::Event<>;
    using UploadCallback = std::function<void(CallBacks)>;
    using TaskCallback = std::function<void(const std::shared_ptr<DownloadTask>&)>;

    static engine::Ref<AvatarManager> Instance;
    static Picture myAvatarLarge;
    static _OnAvatarChanged OnAvatarChanged;
    static int favoritReplayCrc;
    static Picture favoritRelayThumb;
    // Connect and total timeout of the player information posts.
    static double HttpTimeoutSeconds;
    static constexpr int kMaxLookups = 6;

    std::vector<std::shared_ptr<AvatarRequest>> requests;
    Picture defaultAvatar;   // the own avatar before any answer

    // onDone runs exactly once; the service object is made when the scene has none.
    static void GetAvatar(const std::string& id, AvatarSize size, AvatarCallback onDone);
    static void GetAvatar(const std::string& id, AvatarCallback onDone);
    static engine::Routine GetAvatarCoroutine(std::string id, AvatarCallback onDone);
    static engine::Routine GetAvatarCoroutine(std::string id, AvatarSize size, AvatarCallback onDone);
    // "&size=32", "&size=64" or "&size=128".
    static std::string SizeParameter(AvatarSize size);

    // Posts the picture as the player's avatar ("post_avatar.jsp", JPEG at quality 75).
    static void UploadImage(Picture picture, UploadCallback OnDone = {});
    // A picture through the download manager at Small size.
    static void DownloadImage(const std::string& url, TaskCallback onDone);
    // Appends the size parameter of the task's size (its user data) and queues it; a task
    // with an empty URL is dropped. The task the manager follows, or none.
    static std::shared_ptr<DownloadTask> DownloadImage(std::shared_ptr<DownloadTask> task);
    // Tells the listeners; they read myAvatarLarge.
    static void SetAvatar(Picture picture);

    void OnLogInChanged();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    void LookUpOwnAvatar();
    void onDownloadDone(const std::string& id, const std::optional<PlayerInfoReply>& reply, Picture picture);
    engine::Routine Upload(Picture picture, UploadCallback OnDone);
    engine::EventToken signIn_;
};
