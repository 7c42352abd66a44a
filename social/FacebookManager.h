#pragma once
// The social-network client: the player's friends. None until one is created.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Texture2D;
}

struct FacebookFriend {
    std::string FBId;
    std::string FBName;
    std::shared_ptr<engine::Texture2D> photoTexture;
};

class FacebookManager : public engine::Behaviour {
public:
    static inline engine::Ref<FacebookManager> Instance;
    std::vector<FacebookFriend> FacebookFriends;
    FacebookFriend Me;

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroyed() override {
        if (Instance.get() == this) Instance = nullptr;
    }
};
