#pragma once
// A roadside billboard that shows a rotating picture: it asks the picture server for a random
// picture of its board, shows it, and asks again `displayTime` seconds later. Without an
// answer it shows one of its built-in pictures; a failed picture download keeps the last one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Renderer; class Texture2D; }

// The list reply as a relative picture path: trimmed, at most 512 bytes of letters, digits,
// "/", "-", "_" and ".", not starting with "/", no ".." segment. False for anything else.
bool AdboardPicturePath(const std::string& reply, std::string& path);

class CustomAdboard : public engine::Behaviour {
public:
    float displayTime = 2.0f;
    std::int32_t boardID = 0;
    std::vector<std::shared_ptr<engine::Texture2D>> defaultImages;
    float currentDisplayTime = 0.0f;
    bool isAdDisplaying = false;

    engine::Renderer* renderer();
    // "http://" + the "adboard_server" host.
    static std::string BaseAddress();
    std::string ListAddress() const;
    engine::Routine getRandomImage();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Show(std::shared_ptr<engine::Texture2D> picture);
    engine::Ref<engine::Renderer> _renderer;
};
