#pragma once
// Gift and club join-request records pushed by the messaging server.
#include <string>
#include <vector>

#include "social/IMJson.h"

struct GiftRequest {
    int id = 0;
    Text productID, from, fromName, to, toName, message;
    int status = 0;
    Text time;

    template <class V>
    void Visit(V& v) {
        v("id", id); v("productID", productID); v("from", from); v("fromName", fromName); v("to", to);
        v("toName", toName); v("message", message); v("status", status); v("time", time);
    }
};

struct ClubJoinRequest {
    Text userID, name, avatar_url, country;
    int level = 0;
    int rank = 0;

    template <class V>
    void Visit(V& v) {
        v("userID", userID); v("name", name); v("avatar_url", avatar_url); v("country", country);
        v("level", level); v("rank", rank);
    }
};

struct ClubJoinRequestReply {
    std::optional<std::vector<ClubJoinRequest>> list;

    template <class V>
    void Visit(V& v) { v("list", list); }
};
