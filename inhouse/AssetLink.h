#pragma once
// Links to assets of the current theme: a name (for sprites, the sprite's name inside the
// loaded sheet) and a path below the theme's folder, or below its language sub-folder.
// Loading falls back from the current theme and language to the theme unlocalised, then
// to the default theme. Locations that would leave the resource folder are refused.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {
class Asset;
class AudioClip;
class Sprite;
class Texture;
}

namespace QVStandardExt::Theme::Links {

class AssetLink {
public:
    std::string name;
    std::string path;

    AssetLink() = default;
    AssetLink(std::string n, std::string p) : name(std::move(n)), path(std::move(p)) {}
    virtual ~AssetLink() = default;
    bool operator==(const AssetLink& other) const { return name == other.name && path == other.path; }

    // An empty themeName is the current theme, an empty language the current language's
    // code; language "~" means not localised.
    static std::string getThemedLocation(const std::string& name, const std::string& path, const std::string& themeName,
                                         const std::string& language);
    template <class T>
    static std::shared_ptr<T> GetAsset(const std::string& name, const std::string& path, bool fallback,
                                       const std::string& themeName, const std::string& language) {
        return std::dynamic_pointer_cast<T>(GetAssetOf(KindOf<T>(), typeid(T), name, path, fallback, themeName, language));
    }
    template <class T>
    std::shared_ptr<T> Load(bool fallback) const {
        return GetAsset<T>(name, path, fallback, "", "");
    }

    // Whether a resource location stays inside the resource folder.
    static bool IsSafeLocation(const std::string& location);

private:
    enum class Kind { Sprite, Texture, Audio, Other };
    template <class T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, engine::Sprite>) return Kind::Sprite;
        else if constexpr (std::is_same_v<T, engine::Texture>) return Kind::Texture;
        else if constexpr (std::is_same_v<T, engine::AudioClip>) return Kind::Audio;
        else return Kind::Other;
    }
    static std::shared_ptr<engine::Asset> GetAssetOf(Kind kind, const std::type_info& type, const std::string& name,
                                                     const std::string& path, bool fallback,
                                                     const std::string& themeName, const std::string& language);
    static std::shared_ptr<engine::Asset> Find(Kind kind, const std::type_info& type, const std::string& name,
                                               const std::string& location);
};

class SpriteLink : public AssetLink {
public:
    using AssetLink::AssetLink;
    std::shared_ptr<engine::Sprite> Load() const;
};

class TextureLink : public AssetLink {
public:
    using AssetLink::AssetLink;
    std::shared_ptr<engine::Texture> Load() const;
};

class AudioClipLink : public AssetLink {
public:
    using AssetLink::AssetLink;
    // Never falls back: a missing sound gives the empty one.
    std::shared_ptr<engine::AudioClip> Load() const;
    // One sample, one channel, 1024 Hz, made on first need.
    static std::shared_ptr<engine::AudioClip> EmptyAudioClip();
};

} // namespace QVStandardExt::Theme::Links
