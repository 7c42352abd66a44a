#pragma once
// The splash advert: the popup AdSplash and the board LoadSplash.
// The popup: downloads the advert's picture (5 s at most), shows it for the
// advert's display time and opens its link when tapped. It closes itself once a scene other
// than the splash is active.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rankings/AdInfo.h"

namespace engine {
class UILabel;
class UITexture;
}

class AdSplash : public engine::Behaviour {
public:
    engine::Ref<engine::UITexture> texture;
    engine::Ref<engine::UILabel> label;   // shown while the picture loads
    std::shared_ptr<AdInfo> adInfo;
    float timeLimit = 5.0f;
    float elapsed = 0.0f;

    AdSplash();
    // Without an advert: an argument error naming "ad", logged, nothing kept. A display
    // time of 1 s or less becomes 4 s.
    void Setup(const std::shared_ptr<AdInfo>& ad);
    void OnClick();
    void CloseAd();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    engine::Routine Download();
};

// Puts the saved advert picture on the splash scene's board and shows the board; without a
// saved picture the board stays as the scene has it.
class LoadSplash : public engine::Behaviour {
public:
    engine::Ref<engine::UITexture> board;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
