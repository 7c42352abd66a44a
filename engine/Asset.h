#pragma once
// Loadable things that are not scene objects: text assets, settings assets, pictures, sounds.
#include <string>

#include "engine/Object.h"

namespace engine {

class Asset : public Object {
public:
    ~Asset() override = default;
};

class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }
private:
    std::string bytes_;
};

} // namespace engine
