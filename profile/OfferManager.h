#pragma once
// Limited-time offers: downloads the store's offers once, fetches their pictures and opens the
// big layout at most once every offerIntervalInHours, else the small strip. The starting offer
// waits for the reward popups, the server time, the paint editor and a garage scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "profile/Offer.h"

struct DownloadTask;

class OfferManager : public engine::Behaviour {
public:
    static inline int offerIntervalInHours = 4;   // hours between two offers
    static engine::Ref<OfferManager> Instance;
    static std::vector<Offer> AllOffers;
    static engine::Event<const std::shared_ptr<DownloadTask>&> onDownloadThumbnailDone;
    static engine::Event<const std::shared_ptr<DownloadTask>&> onDownloadImageDone;

    std::string bigLayout = "OfferBig";       // layout templates
    std::string smallLayout = "OfferSmall";
    std::int32_t bigOfferShowCount = 0;

    void ShowBigOffer(int index);
    void ShowSmallOffer(int index);
    void ShowStartingOffer();
    static void RemoveExpiredOffers();
    // Whether the starting offer may open now: no daily reward dialog nor reward popup, a server
    // time, no paint editing, and a garage as the active scene.
    static bool MayShowStartingOffer();
    static bool DailyRewardOpen();
    // Takes a read reply: false (logged) when it has an error or no offers.
    static bool TakeReply(const OfferReply& reply);
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    engine::Routine DownloadOffers();
    void OnSceneLoaded();
    void Open(const std::string& layout, int index, bool big);
    static void OnPicture(const std::shared_ptr<DownloadTask>& task, bool thumbnail);
    engine::EventToken sceneToken_;
    bool downloading_ = false;
};
