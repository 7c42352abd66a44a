/*
 * Builds the scene of developer tools and the garage button that leads to it. Pressing that button
 * loads the scene by the name its builder is registered under, and the builder sets up the sound
 * recorder, file browser, texture atlas, debug marker, placeholders and crash test as separate
 * objects. The tool buttons reach their targets by object and method name, so a handler renamed on
 * one side no longer matches the other. Leaving goes back to the garage through one guarded exit.
 */
#include "content/DevToolsContent.h"

#include <memory>
#include <string>

#include "content/ui/Theme.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "menus/CrashApp.h"
#include "menus/Debugger.h"
#include "menus/DevPlaceholders.h"
#include "menus/FileBrowser.h"
#include "menus/RecordSpeaker.h"
#include "menus/atlasmaker.h"
#include "ui/ProgressLoadingLevel.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using theme::Colours;

constexpr const char* kScene = "DevTools";
constexpr const char* kGarage = "MainmenuGarage";
constexpr const char* kWrench = "\xef\x82\xad";   // f0ad

// Leaves the tools for the garage (the button or Escape); the browser, kept across loads,
// belongs to this scene and goes with it.
class DevToolsExit : public engine::Behaviour {
public:
    // Binds the method to the name that the Back button sends, so button and key end in the same
    // code.
    DevToolsExit() { RegisterMessage("OnClick", &DevToolsExit::OnClick); }

    void OnClick() {
        // A second press, or Escape after the button, must not start another load while the first
        // one is under way; the flag is never cleared, as this object is done once it has been
        // used.
        if (leaving_) return;
        leaving_ = true;
        // The browser would outlive the scene change, so it is destroyed before the load starts;
        // the check covers a browser that is already gone.
        if (FileBrowser* browser = FileBrowser::instance.get()) engine::Destroy(browser->gameObject());
        ProgressLoadingLevel::loadLevel(kGarage, false);
    }

private:
    void OnFrame() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnClick();
    }
    bool leaving_ = false;
};

class DeveloperEntry : public engine::Behaviour {
public:
    // Registering inside the constructor lets the handler stay private and still be called by
    // name.
    DeveloperEntry() { RegisterMessage("OnClick", &DeveloperEntry::OnClick); }

private:
    void OnClick() { ProgressLoadingLevel::loadLevel(kScene, false); }
};

// A generated picture for the atlas: two colours in stripes of the given width.
std::shared_ptr<engine::Texture2D> Stripes(const std::string& name, Color a, Color b, int stripe) {
    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    texture->SetName(name);
    // Colours change with x + y, so the stripes run diagonally. With stripe 8, pixel (0, 0) gives
    // 0 and colour a, (8, 0) gives 1 and colour b, (8, 8) gives 2 and a again. The width must not
    // be zero, since it divides.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, ((x + y) / stripe) % 2 == 0 ? a : b);
    texture->Apply();
    return texture;
}

void ToolButton(GameObject* root, const char* name, const char* key, Vector2 at, const char* glyph, GameObject* target,
                const char* method, int order) {
    auto* button = theme::Button(root, name, key, at, {300.0f, 60.0f}, 4, theme::ButtonStyle::Secondary, glyph);
    // Relies on theme::Button having added the key navigation, as the result is used unchecked.
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    auto* message = button->AddComponent<engine::UIButtonMessage>();
    message->target = target;
    message->functionName = method;
}

void BuildDevToolsScene() {
    // The listener's camera hears the mix; the recorder takes it from there.
    GameObject* cameraGo = GameObject::Create("DevToolsCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->depth = -1.0f;
    cameraGo->AddComponent<engine::AudioListener>();
    cameraGo->AddComponent<RecordSpeaker>();

    GameObject* browserGo = GameObject::Create("FileBrowser");
    browserGo->AddComponent<engine::AudioSource>()->playOnAwake = false;
    // Right of the atlas, clear of the recorder's corner.
    browserGo->AddComponent<FileBrowser>()->viewArea = engine::Rect(420.0f, 0.0f, 640.0f, 720.0f);

    auto* atlas = GameObject::Create("AtlasMaker")->AddComponent<atlasmaker>();
    // Four stripe widths and four colours make it easy to tell the pictures apart once they share
    // an atlas.
    atlas->textures = {Stripes("AtlasRed", Color(0.9f, 0.2f, 0.2f, 1.0f), Color(0.4f, 0.05f, 0.05f, 1.0f), 8),
                       Stripes("AtlasGreen", Color(0.2f, 0.8f, 0.3f, 1.0f), Color(0.05f, 0.3f, 0.1f, 1.0f), 16),
                       Stripes("AtlasBlue", Color(0.2f, 0.4f, 0.9f, 1.0f), Color(0.05f, 0.1f, 0.4f, 1.0f), 4),
                       Stripes("AtlasGold", Color(0.95f, 0.8f, 0.2f, 1.0f), Color(0.5f, 0.35f, 0.05f, 1.0f), 32)};

    GameObject::Create("DebuggerMarker")->AddComponent<Debugger>();
    GameObject* placeholders = GameObject::Create("DevPlaceholders");
    placeholders->AddComponent<Chatting>();
    placeholders->AddComponent<SlamJam>();

    // The toolkit's buttons, under the atlas on the left.
    auto* root = theme::UiRoot("DevToolsRoot", 10.0f, true);
    // Made before the buttons because two of them take this object as their target.
    GameObject* crash = GameObject::Create("CrashTest");
    crash->AddComponent<CrashApp>();
    GameObject* exit = theme::Node(root, "DevToolsExit");
    exit->AddComponent<DevToolsExit>();
    ToolButton(root, "CrashAppButton", "dev_CrashTest", {-470.0f, -110.0f}, theme::Glyphs::kTimes, crash, "OnClick", 1);
    ToolButton(root, "MemoryTestButton", "dev_MemoryTest", {-470.0f, -190.0f}, theme::Glyphs::kCog, crash,
               "ToggleMemoryTest", 2);
    ToolButton(root, "Back", "dev_Back", {-470.0f, -290.0f}, theme::Glyphs::kChevronLeft, exit, "OnClick", 3);
}

} // namespace

void BuildDeveloperEntry(GameObject* parent) {
    // Outside a development run nothing is created, so the garage needs no check of its own.
    if (!engine::Application::isDevelopmentBuild()) return;
    GameObject* go = theme::Node(parent, "Developer Button", {460.0f, 200.0f});
    const Vector2 size(88.0f, 64.0f);
    auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, size, Colours::kSecondary, 2);
    constexpr int kEntryOrder = 2;   // with the settings entry
    theme::MakePressable(go, size, kEntryOrder);
    auto* button = go->AddComponent<engine::UIButton>();
    // Hover and press recolour the background picture, while the icon and the label keep their
    // colour.
    button->tweenTarget = background->gameObject();
    button->hover = Colours::kSecondaryHover;
    button->pressed = Colours::kSecondaryPressed;
    button->duration = 0.08f;
    theme::Icon(go, "Icon", kWrench, {0.0f, 9.0f}, 26, Colours::kText, 4);
    theme::Text(go, "Label", "dev_Developer", {0.0f, -19.0f}, 16, Colours::kText, 4);
    go->AddComponent<DeveloperEntry>();
}

// The builder is registered in any run; what keeps the scene out of an ordinary garage is the
// absent button. This has to run before the button's load asks for the name.
void RegisterDevToolsContent() { engine::SceneRegistry::Add(kScene, BuildDevToolsScene); }

} // namespace content
