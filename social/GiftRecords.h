/*
 * Describes a gift once, for reading and writing alike.
 */
#pragma once
// Gift records pushed by the messaging server.
#include <string>
#include <vector>

#include "social/IMJson.h"

struct GiftRequest {
    int id = 0;
    Text productID, from, fromName, to, toName, message;
    int status = 0;
    Text time;

    // A visitor gets every field with its JSON key; a key changed here changes the record's wire
    // form.
    template <class V>
    void Visit(V& v) {
        v("id", id); v("productID", productID); v("from", from); v("fromName", fromName); v("to", to);
        v("toName", toName); v("message", message); v("status", status); v("time", time);
    }
};
