#pragma once
// Themes of the canvas model: a theme is a folder of resources named after it, with a
// sub-folder per language code for what differs by language. Themed graphics load their
// linked assets again whenever the theme or the language changes. The current theme lives
// in the device preference "CurrentTheme".
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "inhouse/AssetLink.h"

namespace engine {
class CanvasImage;
class CanvasRawImage;
class Selectable;
class Sprite;
class Texture2D;
}

namespace QVStandardExt::Theme {

// The theme names (resource "GraphicThemeSet", JSON {"AvailableThemes": [...]}); the first
// is the default theme.
class GraphicThemeSet : public engine::Asset {
public:
    static constexpr const char* DATA_NAME = "GraphicThemeSet";
    std::vector<std::string> AvailableThemes{"Default", "Fancy"};

    // Null when the resources hold none.
    static GraphicThemeSet* Instance();
    static void ResetForTests();
};

class GraphicTheme : public engine::Behaviour {
public:
    GraphicTheme();
    GraphicTheme(const GraphicTheme& other);
    ~GraphicTheme() override;

    static engine::Event<> OnThemeChanged;
    static constexpr const char* ThemePresKey = "CurrentTheme";
    static constexpr const char* ThemeDefaultValue_ = "Default";

    static std::string Current();
    // Stores the name and raises OnThemeChanged when it differs from the current one.
    static void SetCurrent(const std::string& value);
    static std::string ThemeDefaultValue();
    static std::string DefaultThemeAndLanguage();
    // doLoad on every themed graphic, active or not.
    static void doSwitchAll();
    // One of the four placeholder sprites, at random.
    static std::shared_ptr<engine::Sprite> EmptySprite();
    // The 4 x 4 picture the placeholders are cut from.
    static std::shared_ptr<engine::Texture2D> EmptyTexture();

    virtual void doLoad() = 0;
    virtual void doClean() = 0;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    // Logs once that the graphic this theme needs is missing.
    void LogMissing(const char* who, const char* part);

private:
    engine::EventToken languageChanged_;
    engine::EventToken themeChanged_;
    bool loggedMissing_ = false;
};

class ImageTheme : public GraphicTheme {
public:
    Links::SpriteLink sprite;
    void doLoad() override;
    void doClean() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override { doLoad(); }

private:
    engine::CanvasImage* image();
    engine::Ref<engine::CanvasImage> image_;
};

class RawImageTheme : public GraphicTheme {
public:
    Links::TextureLink sprite;
    void doLoad() override;
    void doClean() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override { doLoad(); }

private:
    engine::CanvasRawImage* rawImage();
    engine::Ref<engine::CanvasRawImage> rawImage_;
};

class SelectableTheme : public GraphicTheme {
public:
    struct SpriteState {
        Links::SpriteLink highlightedSprite;
        Links::SpriteLink pressedSprite;
        Links::SpriteLink disabledSprite;
    };
    SpriteState spriteState;
    void doLoad() override;
    void doClean() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override { doLoad(); }

private:
    engine::Selectable* selectable();
    engine::Ref<engine::Selectable> selectable_;
};

} // namespace QVStandardExt::Theme
