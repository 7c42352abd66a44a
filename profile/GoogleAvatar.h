#pragma once
// The player's avatar picture shown by the profile screens.
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

class GoogleAvatar {
public:
    static inline std::shared_ptr<engine::Texture2D> image;
};

// The games platform's picture record: {"image": {"url", "isDefault"}}.
struct GoogleImage {
    struct Image {
        std::string url;
        bool isDefault = false;
    };
    Image image;
};
