#pragma once
// Fetches the splash advert's description and picture and keeps both for the next start: the
// reply text under "adInfo" in the engine's store, the picture in "adSplashImage.jpg". The
// object destroys itself when its work is done.
#include <memory>
#include <string>

#include "engine/Behaviour.h"

struct AdInfo;
namespace engine {
class Texture2D;
}

class DownloadAdInfo : public engine::Behaviour {
public:
    static inline std::shared_ptr<AdInfo> adInfo;
    static inline std::shared_ptr<engine::Texture2D> image;

    static std::string ImagePath();
    // The cached description and picture of an earlier start, when they read.
    static void LoadCache();
    static void ResetForTests();

protected:
    void OnStart() override;

private:
    engine::Routine download();
    engine::Routine DownloadImage(std::string url);
};
