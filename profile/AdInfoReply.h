#pragma once
// The advert list of one platform as the server sends it (not read by the game yet).
#include <string>
#include <vector>

#include "core/ReadReply.h"
#include "rankings/AdInfo.h"

struct AdInfoReply {
    std::string platform;
    std::vector<AdInfo> Ads;
};
REPLY_RECORD(AdInfoReply, platform, Ads)
