#pragma once
// An engine with the dialog templates, plain screen templates on demand, a scene carrying a
// GuiManager, and the game's Debug log captured. Tree and slots start empty.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

// Records the named messages it listens to, one name per component.
class MessageRecorder : public engine::Behaviour {
public:
    struct Call {
        std::string name;
        std::string text;      // the text argument, "" without one
        bool withText = false;
    };

    // Listens to name on the object (with or without a text argument).
    static void Listen(engine::GameObject* on, const std::string& name, bool withText, std::vector<Call>* calls);

private:
    void OnText(std::string text);
    void OnNone();
    std::string name_;
    std::vector<Call>* calls_ = nullptr;
};

class GuiManagerFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain screen template named name.
    static void AddScreen(const std::string& name);
    static void LoadScene(const std::string& name);
    // Live objects of loaded scenes with that exact name.
    static int CountNamed(const std::string& name);
    static engine::GameObject* FindNamed(const std::string& name);

    DebugLogCapture debugLog;
};
