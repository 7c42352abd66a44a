#pragma once
// The cached instance of a settings asset read from the resources. It holds until the
// engine restarts or the resource it came from is unloaded; a missing resource gives a
// fresh instance built by the caller (kept for the engine's run, so its notice is logged once).
#include <cstdint>
#include <memory>

#include "engine/Asset.h"
#include "engine/Engine.h"
#include "engine/Resources.h"

namespace QVStandardExt {

template <class T>
class InhouseAssetSlot {
public:
    // make(source) builds the instance; source is null when the resources hold nothing.
    template <class Make>
    T* Get(const char* resourceName, Make&& make) {
        if (Fresh()) return value_.get();
        std::shared_ptr<engine::Asset> source = engine::Resources::LoadAsset(resourceName);
        if (auto typed = std::dynamic_pointer_cast<T>(source)) value_ = typed;
        else value_ = make(source.get());
        source_ = source;
        hadSource_ = static_cast<bool>(source);
        generation_ = engine::Engine::Generation();
        return value_.get();
    }
    void Reset() { value_.reset(); source_.reset(); }
    T* Peek() const { return Fresh() ? value_.get() : nullptr; }

private:
    bool Fresh() const {
        return value_ && generation_ == engine::Engine::Generation() && (!hadSource_ || !source_.expired());
    }
    std::shared_ptr<T> value_;
    std::weak_ptr<engine::Asset> source_;
    bool hadSource_ = false;
    std::uint64_t generation_ = 0;
};

} // namespace QVStandardExt
