#pragma once
// A typewriter label: reveals its text CPS characters a second after timeToStart seconds, and
// with a positive timeToRestart types it again after showing it whole that long. Writing a
// different text restarts the count. With lookAt, it faces the garage camera.
#include <cstddef>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LanguageCode.h"

namespace engine {
class LookAtTarget;
class UILabel;
}

class UILabelAnimated : public engine::Behaviour {
public:
    UILabelAnimated();
    UILabelAnimated(const UILabelAnimated&) = default;

    engine::Ref<engine::LookAtTarget> lookAt;
    int CPS = 1;
    float timeSinceStart = 0.0f;
    float timeToRestart = 0.0f;
    float timeToStart = 0.0f;
    engine::Ref<engine::UILabel> label;
    bool startAnimation = false;

    const std::string& text() const { return text_; }
    const std::string& Text() const { return text_; }
    void Text(const std::string& value);

    void Set();
    void startText();
    void SwitchLanguage(LanguageCode code);
    static void Refresh();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Show(std::size_t count);
    std::string text_;
    std::size_t length_ = 0;          // characters of text_
};
