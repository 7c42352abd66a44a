/*
 * Shows themed pictures on images, raw images and selectables, and stores the chosen theme in the
 * player preferences. SetCurrent saves the name and raises OnThemeChanged; each active component
 * reloads on that event and on a language change. Every GraphicTheme also enters a shared list
 * when constructed and leaves it when destroyed, which lets doSwitchAll reach inactive ones too.
 * doClean replaces the themed pictures with faint one-pixel placeholders. The theme names come
 * from the GraphicThemeSet asset, whose first entry is the default.
 */
#include "inhouse/GraphicTheme.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRawImage.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture2D.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/Localization.h"

namespace QVStandardExt::Theme {
namespace {

InhouseAssetSlot<GraphicThemeSet>& Slot() {
    static InhouseAssetSlot<GraphicThemeSet> slot;
    return slot;
}

std::vector<GraphicTheme*>& AllThemes() {
    static std::vector<GraphicTheme*> all;
    return all;
}

// The four sprites are cut from this one texture, so they share it.
struct EmptyPictures {
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Sprite> sprites[4];
};

const EmptyPictures& Empty() {
    static const EmptyPictures pictures = [] {
        EmptyPictures p;
        p.texture = std::make_shared<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
        // Point filtering keeps the neighbouring pixels from blending into a sprite that is one
        // pixel large.
        p.texture->filterMode = engine::FilterMode::Point;
        std::vector<engine::Color> pixels(16, engine::Color(0, 0, 0, 0));
        // Pixels are stored row by row, 4 to a row, so (x, y) is at x + 4 * y: (0,1) is 4 and
        // (1,1) is 5. The other twelve stay transparent.
        pixels[0] = engine::Color(0, 1, 1, 0.2f);   // (0,0) cyan
        pixels[1] = engine::Color(1, 0, 1, 0.2f);   // (1,0) magenta
        pixels[4] = engine::Color(1, 1, 0, 0.2f);   // (0,1) yellow
        pixels[5] = engine::Color(1, 1, 1, 0.2f);   // (1,1) white
        p.texture->SetPixels(pixels);
        p.texture->Apply();
        const float at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i)
            p.sprites[i] = engine::Sprite::Create(p.texture, engine::Rect(at[i][0], at[i][1], 1, 1),
                                                  engine::Vector2(0.5f, 0.5f), 100.0f);
        return p;
    }();
    return pictures;
}

} // namespace

GraphicThemeSet* GraphicThemeSet::Instance() {
    return Slot().Get(DATA_NAME, [](engine::Asset* source) -> std::shared_ptr<GraphicThemeSet> {
        auto* text = dynamic_cast<engine::TextAsset*>(source);
        if (!text) return nullptr;
        auto set = std::make_shared<GraphicThemeSet>();
        set->SetName(DATA_NAME);
        const nlohmann::json j = nlohmann::json::parse(text->text(), nullptr, false);
        auto list = j.is_object() ? j.find("AvailableThemes") : j.end();
        if (j.is_object() && list != j.end() && list->is_array()) {
            // The built-in names go only when the asset has a list. An empty list is accepted, and
            // ThemeDefaultValue() then falls back to its constant.
            set->AvailableThemes.clear();
            for (const auto& name : *list)
                if (name.is_string()) set->AvailableThemes.push_back(name.get<std::string>());
        } else {
            engine::Logger::LogWarning("GraphicThemeSet : no list of themes, using the defaults");
        }
        return set;
    });
}

void GraphicThemeSet::ResetForTests() { Slot().Reset(); }

engine::Event<> GraphicTheme::OnThemeChanged;

GraphicTheme::GraphicTheme() { AllThemes().push_back(this); }

// Copies register themselves as well; a defaulted copy constructor would leave them out of the
// list. The subscriptions of the original are not copied: a copy makes its own in OnActivated.
GraphicTheme::GraphicTheme(const GraphicTheme& other) : engine::Behaviour(other) { AllThemes().push_back(this); }

// Without this the list would keep a dangling pointer for doSwitchAll to call.
GraphicTheme::~GraphicTheme() { std::erase(AllThemes(), this); }

std::string GraphicTheme::Current() { return engine::PlayerPrefs::GetString(ThemePresKey, ThemeDefaultValue()); }

// The value is stored before the event is raised, so listeners that read Current() get the new
// theme. Setting the current theme again does nothing; that includes choosing the default while no
// theme is stored, which leaves the preference unset.
void GraphicTheme::SetCurrent(const std::string& value) {
    if (value == Current()) return;
    engine::PlayerPrefs::SetString(ThemePresKey, value);
    OnThemeChanged.Raise();
}

std::string GraphicTheme::ThemeDefaultValue() {
    const GraphicThemeSet* set = GraphicThemeSet::Instance();
    return set && !set->AvailableThemes.empty() ? set->AvailableThemes.front() : ThemeDefaultValue_;
}

std::string GraphicTheme::DefaultThemeAndLanguage() {
    return ThemeDefaultValue() + "/" + Localize::LanguageName(Localize::Localization::Instance()->DefaultLanguage);
}

void GraphicTheme::doSwitchAll() {
    // A load may create or destroy themed graphics: walk a copy.
    const std::vector<GraphicTheme*> all = AllThemes();
    // Looks the pointer up in the live list before using it, as an earlier doLoad may have
    // destroyed that theme. Themes created during the walk are not in the copy and load when
    // activated.
    for (GraphicTheme* theme : all)
        if (std::find(AllThemes().begin(), AllThemes().end(), theme) != AllThemes().end()) theme->doLoad();
}

// Picks at random, so two cleaned images may show different colours.
std::shared_ptr<engine::Sprite> GraphicTheme::EmptySprite() { return Empty().sprites[engine::Random::Range(0, 4)]; }

std::shared_ptr<engine::Texture2D> GraphicTheme::EmptyTexture() { return Empty().texture; }

// The load comes first because theme or language may have changed while the component was inactive
// and not subscribed.
void GraphicTheme::OnActivated() {
    doLoad();
    languageChanged_ = Localize::Localization::Instance()->OnLanguageChanged.Subscribe([this] { doLoad(); });
    themeChanged_ = OnThemeChanged.Subscribe([this] { doLoad(); });
}

// The callbacks capture this, so the subscriptions are given up here rather than left to run on an
// inactive component.
void GraphicTheme::OnDeactivated() {
    languageChanged_.Reset();
    themeChanged_.Reset();
}

// Reports once per component; doLoad runs again on each theme or language change and would
// otherwise repeat the error.
void GraphicTheme::LogMissing(const char* who, const char* part) {
    if (loggedMissing_) return;
    loggedMissing_ = true;
    engine::Logger::LogError(std::string(who) + " : no " + part + " on " + UTILES::GetPath(gameObject()));
}

// Finds the image on first use and keeps it. While none is found, each call searches again, so an
// image added later is picked up.
engine::CanvasImage* ImageTheme::image() {
    if (!image_) image_ = GetComponent<engine::CanvasImage>();
    if (!image_) LogMissing("ImageTheme", "image");
    return image_.get();
}

void ImageTheme::doLoad() {
    // The result is assigned even when it is null, unlike in SelectableTheme::doLoad, which keeps
    // the old sprite.
    if (engine::CanvasImage* img = image()) img->sprite = sprite.Load();
}

void ImageTheme::doClean() {
    if (engine::CanvasImage* img = image()) img->sprite = EmptySprite();
}

void ImageTheme::RemapReferences(const engine::ReferenceMap& map) { map.Remap(image_); }

engine::CanvasRawImage* RawImageTheme::rawImage() {
    if (!rawImage_) rawImage_ = GetComponent<engine::CanvasRawImage>();
    if (!rawImage_) LogMissing("RawImageTheme", "raw image");
    return rawImage_.get();
}

// The member is called sprite here too, but what it loads goes into the texture of the raw image.
void RawImageTheme::doLoad() {
    if (engine::CanvasRawImage* raw = rawImage()) raw->texture = sprite.Load();
}

void RawImageTheme::doClean() {
    if (engine::CanvasRawImage* raw = rawImage()) raw->texture = EmptyTexture();
}

void RawImageTheme::RemapReferences(const engine::ReferenceMap& map) { map.Remap(rawImage_); }

engine::Selectable* SelectableTheme::selectable() {
    if (!selectable_) selectable_ = GetComponent<engine::Selectable>();
    if (!selectable_) LogMissing("SelectableTheme", "selectable");
    return selectable_.get();
}

void SelectableTheme::doLoad() {
    engine::Selectable* s = selectable();
    if (!s) return;
    // Works on a copy and writes it back whole, so states without a themed sprite keep the one
    // they have.
    engine::SpriteState state = s->spriteState;
    if (auto sprite = spriteState.highlightedSprite.Load()) state.highlightedSprite = sprite;
    if (auto sprite = spriteState.pressedSprite.Load()) state.pressedSprite = sprite;
    if (auto sprite = spriteState.disabledSprite.Load()) state.disabledSprite = sprite;
    s->spriteState = state;
}

void SelectableTheme::doClean() {
    engine::Selectable* s = selectable();
    if (!s) return;
    engine::SpriteState state = s->spriteState;
    // Load serves only as a test here: a state is blanked if a themed sprite exists for it, and
    // sprites set by other means stay.
    if (spriteState.highlightedSprite.Load()) state.highlightedSprite = EmptySprite();
    if (spriteState.pressedSprite.Load()) state.pressedSprite = EmptySprite();
    if (spriteState.disabledSprite.Load()) state.disabledSprite = EmptySprite();
    s->spriteState = state;
}

// A further cached reference in this class would need its own Remap call.
void SelectableTheme::RemapReferences(const engine::ReferenceMap& map) { map.Remap(selectable_); }

} // namespace QVStandardExt::Theme
