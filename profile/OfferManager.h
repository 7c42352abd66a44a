#pragma once
// Limited-time offers. So far only their pacing, set from the server configuration.
class OfferManager {
public:
    static inline int offerIntervalInHours = 4;   // hours between two offers
};
