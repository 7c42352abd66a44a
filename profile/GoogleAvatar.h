#pragma once
// The games platform's older avatar path: a picture kept for the whole run and handed to a
// receiver by message. Nothing feeds it any more, so Get answers only once image was set.
#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Texture2D;
}

class GoogleAvatar : public engine::Behaviour {
public:
    static inline GoogleAvatar* Instance = nullptr;
    static inline std::shared_ptr<engine::Texture2D> image;

    int imageSize = 100;
    bool imageIsDefault = false;

    // Sends callback with image to target when there is an image (a receiver is required).
    static void Get(const std::string& id, engine::GameObject* target, const std::string& callback);
    static void GetAvatarInfo(const std::string& id);
    // Downloads the picture with a plain GET into image; an error is logged.
    engine::Routine DownloadImage(std::string url);

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroyed() override {
        if (Instance == this) Instance = nullptr;
    }
};

// The games platform's picture record: {"image": {"url", "isDefault"}}.
struct GoogleImage {
    struct Image {
        std::string url;
        bool isDefault = false;
    };
    Image image;
};
