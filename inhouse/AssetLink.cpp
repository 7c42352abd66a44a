/*
 * Turns a theme, a language and a path into a resource location and loads the asset there
 * according to its kind. GetAssetOf tries the requested place first and, if fallback is allowed,
 * calls itself for less specific places until one yields an asset. Find checks each location
 * before loading from it. Sprite and texture links load with fallback, while the audio link
 * replaces a missing clip with an empty one.
 */
#include "inhouse/AssetLink.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture.h"
#include "inhouse/GraphicTheme.h"
#include "inhouse/Localization.h"

namespace QVStandardExt::Theme::Links {
namespace {

// The class name without its namespaces ("Font").
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the text is copied and then freed; free
    // accepts the null that a failure gives.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Cuts after the last "::", so "engine::Sprite" becomes "Sprite".
    const std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string DefaultLanguageCode() {
    return Localize::LanguageName(Localize::Localization::Instance()->DefaultLanguage);
}

} // namespace

// Tests the location segment by segment: "ui/../x" is refused for its "..", and "a//b" or "a/" for
// an empty segment.
bool AssetLink::IsSafeLocation(const std::string& location) {
    if (location.empty() || location.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = location.find('/', start);
        const std::string segment = location.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Reading the bytes as unsigned keeps those above 0x7F, as in UTF-8 names, from becoming
    // negative and being taken for control characters.
    for (unsigned char c : location)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    return true;
}

// Theme "Dark", language "en" and path "ui/icon" give "Dark/en/ui/icon"; language "~" gives
// "Dark/ui/icon".
std::string AssetLink::getThemedLocation(const std::string&, const std::string& path, const std::string& themeName,
                                         const std::string& language) {
    const std::string theme = themeName.empty() ? GraphicTheme::Current() : themeName;
    if (language == "~") return theme + "/" + path;
    const std::string code =
        language.empty() ? Localize::LanguageName(Localize::Localization::Instance()->CurrentLanguage()) : language;
    return theme + "/" + code + "/" + path;
}

std::shared_ptr<engine::Asset> AssetLink::Find(Kind kind, const std::type_info& type, const std::string& name,
                                               const std::string& location) {
    if (!IsSafeLocation(location)) {
        engine::Logger::LogError("AssetLink : refused resource location " + location);
        return nullptr;
    }
    switch (kind) {
    case Kind::Sprite:
        // A sheet can hold several sprites, so the name selects one; textures and sounds are found
        // by location alone.
        for (const auto& sprite : engine::LoadAllSprites(location))
            if (sprite && sprite->name() == name) return sprite;
        return nullptr;
    case Kind::Texture: return engine::Resources::Load<engine::Texture>(location);
    case Kind::Audio: return engine::Resources::Load<engine::AudioClip>(location);
    default: engine::Logger::LogError("Unhandled type : " + ShortTypeName(type)); return nullptr;
    }
}

std::shared_ptr<engine::Asset> AssetLink::GetAssetOf(Kind kind, const std::type_info& type, const std::string& name,
                                                     const std::string& path, bool fallback,
                                                     const std::string& themeName, const std::string& language) {
    if (auto found = Find(kind, type, name, getThemedLocation(name, path, themeName, language))) return found;
    // Kind::Other stops here, so its error is logged once instead of again for each fallback
    // place.
    if (!fallback || kind == Kind::Other) return nullptr;
    // The inner calls pass fallback as false, so each makes a single attempt and the recursion
    // ends. For theme A, default theme D and an empty language the order is: A in the current
    // language, A unlocalised, D in the current language, D in the default language, D
    // unlocalised.
    if (auto found = GetAssetOf(kind, type, name, path, false, themeName, "~")) return found;
    const std::string defaultTheme = GraphicTheme::ThemeDefaultValue();
    if (themeName == defaultTheme) return nullptr;
    if (auto found = GetAssetOf(kind, type, name, path, false, defaultTheme, "")) return found;
    const std::string defaultLanguage = DefaultLanguageCode();
    if (language == defaultLanguage) return nullptr;
    if (auto found = GetAssetOf(kind, type, name, path, false, defaultTheme, defaultLanguage)) return found;
    return GetAssetOf(kind, type, name, path, false, defaultTheme, "~");
}

std::shared_ptr<engine::Sprite> SpriteLink::Load() const { return AssetLink::Load<engine::Sprite>(true); }

std::shared_ptr<engine::Texture> TextureLink::Load() const { return AssetLink::Load<engine::Texture>(true); }

std::shared_ptr<engine::AudioClip> AudioClipLink::Load() const {
    if (auto clip = AssetLink::Load<engine::AudioClip>(false)) return clip;
    return EmptyAudioClip();
}

std::shared_ptr<engine::AudioClip> AudioClipLink::EmptyAudioClip() {
    static std::shared_ptr<engine::AudioClip> clip;
    // Callers share this one clip, so a change made to it shows up wherever a sound is missing.
    if (!clip) clip = engine::AudioClip::Create("EmptyAudioClip", 1, 1, 1024);
    return clip;
}

} // namespace QVStandardExt::Theme::Links
