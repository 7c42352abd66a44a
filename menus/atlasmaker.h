#pragma once
// Packs a list of textures into one atlas and shows it at the top-left with its size.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Rect.h"

namespace engine { class Texture2D; }

class atlasmaker : public engine::Behaviour {
public:
    static constexpr int kStartSize = 4096;
    static constexpr int kPadding = 1;
    static constexpr int kMaxSize = 3000;

    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    std::shared_ptr<engine::Texture2D> texture;
    std::vector<engine::Rect> rects;   // where each of textures sits, normalised

    // The box's text: width and height two spaces apart.
    static std::string SizeText(int width, int height);

    void OnStart() override;
    void OnImmediateGui() override;

private:
    void Make();
};
