/*
 * Holds one advert's texts, image addresses, size and display time as plain values that start
 * empty, false or zero, with an error text beside them.
 */
#pragma once
// The splash advert record of the advert-information reply.
#include <string>

#include "core/ReadReply.h"

struct AdInfo {
    std::string name;
    bool release = false;
    std::string version;
    std::string url;
    std::string text;
    std::string serverImageUrl;
    std::string serverImageUrl_thumbnail;
    std::string cdnImageUrl;
    int width = 0;
    int height = 0;
    int displayTime = 0;
    std::string timeStamp;
    std::string error;   // empty on success
};
// Names the struct's fields again in their declared order; a field added above but not here stays
// unknown to the macro.
REPLY_RECORD(AdInfo, name, release, version, url, text, serverImageUrl, serverImageUrl_thumbnail, cdnImageUrl, width,
             height, displayTime, timeStamp, error)
