#pragma once
// The argument of a named message taken as it comes. Handlers that several components of one
// object share ("Activate", "OnSelectItem") register with it and read what they can use, so an
// argument of another type is ignored quietly instead of failing the call.
#include "engine/Value.h"

struct MessageArg {
    engine::Value value;

    // The argument when it has type T (pointers exactly), else fallback.
    template <class T>
    T Get(T fallback = T{}) const {
        T out{};
        return value.TryGet(out) ? out : fallback;
    }
};

template <>
inline bool engine::Value::TryGet<MessageArg>(MessageArg& out) const {
    out.value = *this;
    return true;
}
