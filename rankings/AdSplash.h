#pragma once
// The splash advert. So far only taking its advert; the advert issue shows and downloads it.
#include <memory>

#include "engine/Behaviour.h"
#include "rankings/AdInfo.h"

class AdSplash : public engine::Behaviour {
public:
    // Without an advert: an argument error naming "ad", logged, nothing kept. A display
    // time of 1 s or less becomes 4 s.
    void Setup(const std::shared_ptr<AdInfo>& ad);

    std::shared_ptr<AdInfo> adInfo;
};
