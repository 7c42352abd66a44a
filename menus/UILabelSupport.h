#pragma once
// The older support strip: one label showing the newest support message, polled with the
// garage news page; a typed question goes with the next poll.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UIInputDynamic;
class UILabelSkin;

class UILabelSupport : public engine::Behaviour {
public:
    struct SupportMessage {
        std::string Text;
        std::string Time;
        bool IsAdmin = false;
    };
    struct SupportRespond {
        std::vector<SupportMessage> SupportMessages;
        int NextUpdate = 5;
        std::string Error;
    };
    static std::optional<SupportRespond> ReadReply(const std::string& body);

    UILabelSupport();
    UILabelSupport(const UILabelSupport&) = default;

    std::string DownLoadedText;
    engine::Ref<UIInputDynamic> userInput;
    bool textIsArabic = false;
    std::string text;
    const UILabelSkin* skin = nullptr;
    std::string mProccesedText;
    float updateTimer = 0.0f;
    float updateInterval = 5.0f;
    engine::Ref<engine::UILabel> label;   // none: the label on this object
    bool downloadingNews = false;

    void DoSend();
    void SetText(const std::string& value);
    // Re-applies the style of every such label in the loaded scenes.
    static void Refresh();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Poll();
    void Apply();
};
