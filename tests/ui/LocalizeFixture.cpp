/*
 * Gives the localisation tests a clean engine and a way to plant resources in it. SetUp brings up
 * the base fixture before emptying the preference stores, translations and shared materials, and
 * TearDown clears them again before the base goes down. The static helpers register factories with
 * engine::Resources under a path, so code under test gets the planted asset by loading that path.
 */
#include "tests/ui/LocalizeFixture.h"

#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Asset.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIFont.h"
#include "ui/LabelTransforms.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

void LocalizeFixture::SetUp() {
    EngineFixture::SetUp();
    engine::PlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
    PlayerPrefsWrapper::ResetForTests();
    Translations::ResetForTests();
    UITextureDynamic::sharedMaterials.clear();
    InstallLabelTransforms();
}

void LocalizeFixture::TearDown() {
    // The folder is static state: without this, the path set by RemoveTable would carry over into
    // the next test.
    engine::Resources::SetFolder("");
    Translations::ResetForTests();
    UITextureDynamic::sharedMaterials.clear();
    PlayerPrefsWrapper::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    EngineFixture::TearDown();
}

void LocalizeFixture::UseTable(const std::string& text) {
    // The lambda keeps its own copy of the text, because it runs at load time, after the caller's
    // string may be gone.
    engine::Resources::RegisterAsset("Translations", [text] { return std::make_shared<engine::TextAsset>(text); });
}

void LocalizeFixture::RemoveTable() {
    engine::Resources::RegisterAsset("Translations", nullptr);
    engine::Resources::SetFolder(data->path());   // an empty folder: no shipped table either
}

std::shared_ptr<engine::Texture2D> LocalizeFixture::AddPicture(const std::string& path, int w, int h, engine::Color c) {
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(w * h), c);
    picture->SetPixels(pixels);
    picture->SetName(path);
    // The factory hands out the same object that the caller gets, so a test can compare pointers.
    engine::Resources::RegisterAsset(path, [picture] { return picture; });
    return picture;
}

std::shared_ptr<engine::UIFont> LocalizeFixture::AddBitmapFont(const std::string& path) {
    // Copies the built-in font, so that renaming it leaves the shared one alone.
    auto font = std::make_shared<engine::UIFont>(*engine::UIFont::BuiltIn());
    font->SetName(path);
    engine::Resources::RegisterAsset(path, [font] { return font; });
    return font;
}

engine::GameObject* LocalizeFixture::Inactive(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go;
}
