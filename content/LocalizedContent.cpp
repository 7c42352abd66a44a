#include "content/LocalizedContent.h"

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/Config.h"
#include "core/ConfigManager.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "ui/LabelTransforms.h"

namespace content {
namespace {

const std::string kTheme = "theme1/HD/";

// A framed picture: a border of `frame` pixels around a lighter centre (panels, buttons).
std::shared_ptr<engine::Asset> FramedPicture(int w, int h, int frame, engine::Color border, engine::Color centre) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < frame || y < frame || x >= w - frame || y >= h - frame;
            pixels[static_cast<std::size_t>(y * w + x)] = edge ? border : centre;
        }
    picture->SetPixels(pixels);
    return picture;
}

void RegisterPicture(const std::string& name, int w, int h, int frame, engine::Color border, engine::Color centre) {
    engine::Resources::RegisterAsset(name, [=] { return FramedPicture(w, h, frame, border, centre); });
}

void RegisterFonts() {
    // The bundled TrueType font carries Latin and the Arabic presentation forms.
    for (const char* name : {"English", "Arabic", "Title"}) {
        const int size = std::string(name) == "Title" ? 32 : 22;
        engine::Resources::RegisterAsset(kTheme + name, [size]() -> std::shared_ptr<engine::Asset> {
            return engine::Font::Load(engine::Font::DefaultPath(), size);
        });
    }
}

void RegisterPictures() {
    const engine::Color dark(0.12f, 0.14f, 0.18f, 1.0f), light(0.85f, 0.87f, 0.9f, 1.0f);
    RegisterPicture(kTheme + "Panel", 32, 32, 8, dark, engine::Color(0.2f, 0.23f, 0.3f, 0.9f));
    RegisterPicture(kTheme + "Button", 24, 24, 6, light, engine::Color(0.95f, 0.55f, 0.1f, 1.0f));
    RegisterPicture(kTheme + "Checkmark", 16, 16, 3, light, engine::Color(0.2f, 0.8f, 0.3f, 1.0f));
    RegisterPicture(kTheme + "Placeholder", 8, 8, 1, dark, light);
    RegisterPicture(kTheme + "EN/Logo", 64, 32, 4, dark, engine::Color(0.1f, 0.4f, 0.9f, 1.0f));
    RegisterPicture(kTheme + "AR/Logo", 64, 32, 4, dark, engine::Color(0.1f, 0.6f, 0.3f, 1.0f));
    RegisterPicture(kTheme + "EN/LanguageFlag", 24, 16, 1, dark, engine::Color(0.8f, 0.1f, 0.1f, 1.0f));
    RegisterPicture(kTheme + "AR/LanguageFlag", 24, 16, 1, dark, engine::Color(0.0f, 0.5f, 0.2f, 1.0f));
}

Config::ConfigValue Value(const std::string& key, DataChunk::DataType type, const std::string& value,
                          Config::ChangeType change = Config::IfNotFound) {
    return {key, type, value, change};
}

void RegisterConfigFile() {
    engine::Resources::RegisterTemplate(ConfigManager::configFileName, [] {
        auto* go = engine::GameObject::Create(ConfigManager::configFileName);
        auto* config = go->AddComponent<Config>();
        config->commonList = {
            Value("soundVolume", DataChunk::FloatType, "1"),
            Value("musicVolume", DataChunk::FloatType, "0.7"),
        };
        config->configList = {
            Value("playerName", DataChunk::StringType, "Driver"),
            Value("Coins", DataChunk::IntType, "500"),
            Value("Gems", DataChunk::IntType, "10"),
            Value("Fuel", DataChunk::IntType, "5"),
            Value("Avatar", DataChunk::TextureType, kTheme + "Placeholder"),
        };
        config->playerPrefList = {
            Value("Sound", DataChunk::StringType, "true"),
            Value("Music", DataChunk::StringType, "true"),
            Value("Vibration", DataChunk::StringType, "true"),
        };
        return go;
    });
}

// The manager runs once in the first scene the game loads.
void PlaceConfigManager() {
    static engine::EventToken token;
    token = engine::SceneManager::sceneLoaded.Subscribe([](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != FirstScene()) return;
        engine::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    });
}

} // namespace

void RegisterLocalizedContent() {
    InstallLabelTransforms();
    RegisterFonts();
    RegisterPictures();
    RegisterConfigFile();
    PlaceConfigManager();
}

} // namespace content
