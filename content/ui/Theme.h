#pragma once
// The look every screen shares: colours, sizes, fonts and the generated pictures (one atlas,
// each picture also a texture under "theme1/HD/"), and the builders screens are made of.
// Positions are pixels from the screen centre (x right, y up) on the 1280 x 720 layout the
// interface root scales to the window.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/ui/UIWidget.h"

namespace engine {
class Camera;
class Font;
class GameObject;
class UIAtlas;
class UILabel;
class UISprite;
}
class BetterList;
class ThemeText;
class UITextureDynamic;

namespace content::theme {

constexpr int kUiLayer = 5;
constexpr int kLayoutWidth = 1280, kLayoutHeight = 720;

struct Colours {
    static constexpr engine::Color kBackground{0.06f, 0.07f, 0.10f, 1.0f};
    static constexpr engine::Color kPanel{0.13f, 0.15f, 0.21f, 0.96f};
    static constexpr engine::Color kPanelLight{0.20f, 0.23f, 0.31f, 1.0f};
    static constexpr engine::Color kAccent{0.95f, 0.55f, 0.10f, 1.0f};
    static constexpr engine::Color kAccentHover{1.00f, 0.68f, 0.28f, 1.0f};
    static constexpr engine::Color kAccentPressed{0.78f, 0.42f, 0.05f, 1.0f};
    static constexpr engine::Color kSecondary{0.24f, 0.40f, 0.72f, 1.0f};
    static constexpr engine::Color kSecondaryHover{0.34f, 0.52f, 0.86f, 1.0f};
    static constexpr engine::Color kSecondaryPressed{0.17f, 0.30f, 0.56f, 1.0f};
    static constexpr engine::Color kDisabled{0.32f, 0.33f, 0.36f, 1.0f};
    static constexpr engine::Color kText{0.96f, 0.96f, 0.94f, 1.0f};
    static constexpr engine::Color kTextDim{0.66f, 0.69f, 0.75f, 1.0f};
    static constexpr engine::Color kTextDark{0.08f, 0.08f, 0.10f, 1.0f};
    static constexpr engine::Color kSelection{1.00f, 0.86f, 0.25f, 1.0f};
    static constexpr engine::Color kGood{0.30f, 0.78f, 0.40f, 1.0f};
    static constexpr engine::Color kBad{0.86f, 0.26f, 0.24f, 1.0f};
    static constexpr engine::Color kCoin{1.00f, 0.80f, 0.20f, 1.0f};
    static constexpr engine::Color kGem{0.35f, 0.85f, 0.95f, 1.0f};
};

// Widgets of every interface root on the screen are drawn together, in order of depth: a
// screen's widgets use depths from 0, a dialog over screens from kDialogDepth and the
// platform's alert, over everything, from kAlertDepth.
constexpr int kDialogDepth = 100;
constexpr int kAlertDepth = 200;

// Font sizes in pixels of the 720-high layout.
struct TextSize {
    static constexpr int kSmall = 18, kBody = 24, kTitle = 40, kHuge = 64;
};
// Amiri's letters are smaller than DejaVu's at one size: Arabic text is set larger by this.
constexpr float kArabicScale = 1.25f;
// The pixel size a text of that size is set in, by its script.
int ScriptSize(int size, bool arabic);

// Pictures of the atlas (also textures "theme1/HD/" + name).
struct Sprites {
    static constexpr const char* kPanel = "Panel";              // rounded, sliced
    static constexpr const char* kButton = "Button";            // rounded with a light top, sliced
    static constexpr const char* kFrame = "SelectionFrame";     // outline only, sliced
    static constexpr const char* kWhite = "White";
    static constexpr const char* kBar = "ProgressBar";          // progress track, sliced
    static constexpr const char* kBarFill = "ProgressBarFill";  // progress fill, sliced
    static constexpr const char* kCoin = "icon_coin";
    static constexpr const char* kGem = "icon_gem";
    static constexpr const char* kFuel = "icon_fuel";
    static constexpr const char* kNos = "icon_nos";
    static constexpr const char* kLock = "icon_lock";
    static constexpr const char* kArrowLeft = "arrow_left";
    static constexpr const char* kArrowRight = "arrow_right";
    static constexpr const char* kCheckmark = "Checkmark";
    static constexpr const char* kPlaceholder = "Placeholder";
};

// Font Awesome 4 glyphs (UTF-8) for icon labels.
struct Glyphs {
    static constexpr const char* kPlay = "\xef\x81\x8b";        // f04b
    static constexpr const char* kUser = "\xef\x80\x87";        // f007
    static constexpr const char* kUsers = "\xef\x83\x80";       // f0c0
    static constexpr const char* kFutbol = "\xef\x87\xa3";      // f1e3
    static constexpr const char* kGlobe = "\xef\x82\xac";       // f0ac
    static constexpr const char* kTrophy = "\xef\x82\x91";      // f091
    static constexpr const char* kFilm = "\xef\x80\x88";        // f008
    static constexpr const char* kCar = "\xef\x86\xb9";         // f1b9
    static constexpr const char* kRoad = "\xef\x80\x98";        // f018
    static constexpr const char* kClock = "\xef\x80\x97";       // f017
    static constexpr const char* kPause = "\xef\x81\x8c";       // f04c
    static constexpr const char* kHome = "\xef\x80\x95";        // f015
    static constexpr const char* kRepeat = "\xef\x80\x9e";      // f01e
    static constexpr const char* kChevronLeft = "\xef\x81\x93"; // f053
    static constexpr const char* kChevronRight = "\xef\x81\x94";// f054
    static constexpr const char* kLock = "\xef\x80\xa3";        // f023
    static constexpr const char* kCog = "\xef\x80\x93";         // f013
    static constexpr const char* kEnvelope = "\xef\x83\xa0";    // f0e0
    static constexpr const char* kCheck = "\xef\x80\x8c";       // f00c
    static constexpr const char* kTimes = "\xef\x80\x8d";       // f00d
    static constexpr const char* kVideo = "\xef\x80\xbd";       // f03d
    static constexpr const char* kFlag = "\xef\x80\xa4";        // f024
    static constexpr const char* kMusic = "\xef\x80\x81";       // f001
};

// Registers the atlas, the pictures and the fonts. Once, from content::RegisterAll.
void RegisterTheme();
std::shared_ptr<engine::UIAtlas> Atlas();

// Font files of the machine: DejaVu Sans for Latin scripts, Amiri for Arabic, Font Awesome.
std::string LatinFontPath();
std::string ArabicFontPath();
std::string IconFontPath();
// Fonts are shared by file and size.
std::shared_ptr<engine::Font> FontOf(const std::string& path, int size);

// An interface root of its own: engine::UIRoot scaled for the 720-high layout, an
// orthographic camera on the UI layer drawing at the given depth and an engine::UICamera.
// The root carries an engine::UIKeyScreen.
engine::GameObject* UiRoot(const std::string& name, float cameraDepth = 10.0f, bool clearScreen = false);
// The orthographic camera of an interface root, drawing and taking events on one layer.
engine::Camera* InterfaceCamera(engine::GameObject* root, const std::string& name, int layer, float depth,
                                bool clearScreen);

// An empty object on the UI layer at pos under parent (null: a scene root).
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 pos = {});
// A sliced picture of the atlas: size in pixels, centred on pos.
engine::UISprite* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          engine::Vector2 pos, engine::Vector2 size, engine::Color tint, int depth);
engine::UISprite* Panel(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                        int depth, engine::Color tint = Colours::kPanel);

// A translated text (ThemeText): the key's text in the current language, in its script's font.
ThemeText* Text(engine::GameObject* parent, const std::string& name, const std::string& key, engine::Vector2 pos,
                     int size, engine::Color colour, int depth,
                     engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center);
// A text shown as it is (names, numbers), in the Latin font unless it holds Arabic.
engine::UILabel* Literal(engine::GameObject* parent, const std::string& name, const std::string& text,
                         engine::Vector2 pos, int size, engine::Color colour, int depth,
                         engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center);
// A picture the game can change (UITextureDynamic on a UITexture) showing file, size in pixels.
UITextureDynamic* DynamicPicture(engine::GameObject* parent, const std::string& name, const std::string& file,
                                 engine::Vector2 pos, engine::Vector2 size, int depth,
                                 engine::Color tint = engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
// A Font Awesome glyph as a label.
engine::UILabel* Icon(engine::GameObject* parent, const std::string& name, const std::string& glyph,
                      engine::Vector2 pos, int size, engine::Color colour, int depth);

// Text kept within a box: shrunk down to this share of its size, then cut with an ellipsis.
constexpr float kFitFloor = 0.75f;
// A text too tall for its button is set smaller, down to this share of its size.
constexpr float kHeightFitFloor = 0.6f;
// Makes the label keep within width (its parent's units); 0 leaves it as it is.
void FitLabel(engine::UILabel& label, float width);
// The width a label may take on the pressable it sits on (its parent), else on its parent's
// "Background" or "Panel" picture, clear of the padding and of an "Icon" beside it, for the
// label's place and pivot; 0 without either.
float FreeWidth(const engine::UILabel& label);
// The height a label's ink may take on the pressable it sits on; 0 off a pressable.
float FreeHeight(const engine::UILabel& label);
// The height of the text's ink as the label layout prints it, in units of the font's size.
float InkHeight(engine::Font& font, const std::string& text);

enum class ButtonStyle { Primary, Secondary, Plain };
// A pressable object: the object itself carries the collider (sized to the picture), the
// button tints (normal, hover, pressed, disabled) on its "Background" picture and a place in
// its screen's keyboard order; a "Label" child shows the translated key (empty: none) and an
// optional "Icon" glyph sits at the left. Game components go on the returned object.
engine::GameObject* Button(engine::GameObject* parent, const std::string& name, const std::string& key,
                           engine::Vector2 pos, engine::Vector2 size, int depth,
                           ButtonStyle style = ButtonStyle::Primary, const std::string& glyph = "");
// Raises every widget under root by `by` depth steps: a screen drawn over another screen's
// widgets on one interface camera (the camera orders its layer's widgets by depth alone).
void LiftWidgets(engine::GameObject* root, int by);
// Gives an existing object a collider and keyboard place of that size (pictures drawn elsewhere).
void MakePressable(engine::GameObject* go, engine::Vector2 size, int order = 0);
// Shows a button as unavailable: greyed, its collider off, out of the keyboard order.
void SetButtonAvailable(engine::GameObject* button, bool available);
// Makes a click on button send message to target (an engine::UIButtonMessage); returns button.
engine::GameObject* SendOnClick(engine::GameObject* button, engine::GameObject* target, const std::string& message);
// A tinted "Backdrop" over the whole layout under root that takes the clicks behind a screen.
engine::GameObject* Backdrop(engine::GameObject* root, engine::Color tint, int depth);
// A screen's top bar at kTopBarY: the "TopBar" panel above depth and its "BackButton" at the
// left, last in the keyboard order. Returns the back button.
constexpr float kTopBarY = 315.0f;
engine::GameObject* TopBar(engine::GameObject* root, int depth);
// A list window of rows cells under a clipping "<name>View" at `at`: the "<name>" container the
// list moves, its rows refilled through owner.
BetterList* ClippedList(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 cell, int rows,
                        engine::GameObject* owner);

} // namespace content::theme

// The names the screen builders use unqualified: `using namespace theme::names;` in a builder's
// file-local namespace.
namespace content::theme::names {
using engine::Color, engine::GameObject, engine::Vector2, engine::Vector3;
using theme::Colours, theme::TextSize;
using Pivot = engine::UIWidget::Pivot;
} // namespace content::theme::names
