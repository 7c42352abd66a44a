#pragma once
// The player's avatar picture shown by the profile screens.
#include <memory>

namespace engine {
class Texture2D;
}

class GoogleAvatar {
public:
    static inline std::shared_ptr<engine::Texture2D> image;
};
