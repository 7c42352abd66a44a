#pragma once
// An engine with a translation table, theme fonts and pictures registered under "theme1/HD/",
// the preference stores fresh and the game's Debug log captured.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
class Texture2D;
class UIFont;
}

class LocalizeFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text resource "Translations" (none: the resource is missing).
    static void UseTable(const std::string& text);
    void RemoveTable();
    // A picture of w x h pixels of one colour registered at path.
    static std::shared_ptr<engine::Texture2D> AddPicture(const std::string& path, int w = 4, int h = 4,
                                                          engine::Color c = engine::Color::white());
    static std::shared_ptr<engine::UIFont> AddBitmapFont(const std::string& path);
    // An inactive object: add components, set fields, then SetActive(true).
    static engine::GameObject* Inactive(const std::string& name);

    DebugLogCapture debugLog;
};
