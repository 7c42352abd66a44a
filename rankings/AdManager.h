#pragma once
// Rewarded-video adverts. So far the instance, its start and the coin limits the server sets.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class AdManager : public engine::Behaviour {
public:
    static engine::Ref<AdManager> Instance;
    static inline int CoinsPerVideoAd = 25;
    static inline int MaxCoinAdsPerDay = 5;

    // Logs "AdManager Init start"; the advert issue subscribes the video handlers here.
    void Init();
    int initCalls = 0;

    // Offers a rewarded video before a match (counted until the adverts are built).
    static void ShowPlayGameAd();
    static inline int showPlayGameAdCalls = 0;
    // The rewarded video that gives free nitro (counted until the adverts are built).
    static void ShowNosRewardAd();
    static inline int showNosRewardAdCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
