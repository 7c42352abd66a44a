#pragma once
// One card of the offers carousel: the offer's title, picture and countdown. A preview card (the
// small strip) opens the big layout at its offer; a big card's later button gives the strip.
#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "profile/Offer.h"

namespace engine {
class Texture;
class UILabel;
class UITexture;
}
struct DownloadTask;

class OfferItem : public engine::Behaviour {
public:
    OfferItem();
    OfferItem(const OfferItem& other);

    engine::Ref<engine::UITexture> offerImage;
    engine::Ref<engine::UILabel> offerTitle;
    engine::Ref<engine::UILabel> timer;
    engine::Ref<engine::GameObject> laterButton;
    std::int32_t index = 0;   // the offer's position in the offers list when the layout was built
    Offer currentOffer;
    bool preview = false;

    void Setup(int offerIndex, bool isPreview);
    static void LoadImage(engine::UITexture* widget, const std::shared_ptr<engine::Texture>& picture);
    void OnClick();
    void OnPress(bool pressed);
    void BuyLater();
    void OnEnd();
    void OnCountdownStart() {}   // the countdown began: nothing to do
    void onDownloadDoneOfferImage(const std::shared_ptr<DownloadTask>& task);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void ShowPicture();
    engine::EventToken imageToken_, thumbnailToken_;
};
