#pragma once
// One row of the support chat: the player's message in an out-bubble, an answer in an
// in-bubble, left to right or right to left by the text's script, with the message's age.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class UILabel;
class UIWidget;
}
class UILabelDynamic;

struct SupportMessage {
    std::string Message;
    std::string Time;            // epoch milliseconds, decimal
    std::string AdminName;       // empty for the player's own message
    std::int64_t TimeInSeconds = 0;
    int linesCount = 0;          // shown lines minus one
    int previewsLines = 0;       // linesCount of every earlier message
};

class SupportChatIcon : public engine::Behaviour {
public:
    struct LangeGuiItems {
        engine::Ref<engine::GameObject> messageOut;
        engine::Ref<engine::GameObject> messageIn;
        engine::Ref<engine::UILabel> messageText;
        engine::Ref<UILabelDynamic> messageTime;
    };

    SupportChatIcon() = default;
    SupportChatIcon(const SupportChatIcon&) = default;

    LangeGuiItems LeftToRight;
    LangeGuiItems RightToLeft;
    engine::Ref<engine::UIWidget> backImage;
    float backborder = 0.01f;
    engine::Vector3 targetScale, imageScale, targetPosition;
    std::shared_ptr<SupportMessage> currentSupportmessage;
    bool inited = false;
    float linesCount = 1.0f;

    // Shows the message (none: the row collapses) and measures its lines.
    void setSupportMessage(std::shared_ptr<SupportMessage> message, int index = 0, bool newMessage = false);
    LangeGuiItems& Currect();
    void SetCurrect(bool rightToLeft);
    bool RightToLeftShown() const { return currect_ == &RightToLeft; }

    // "5 m", "2 D", "1 Y": the age of a time against the server's clock.
    static std::string time_elapsed_string(std::int64_t seconds);
    // The same against a given now.
    static std::string ElapsedText(std::int64_t now, std::int64_t seconds);

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Init();
    void Collapse();
    LangeGuiItems* currect_ = nullptr;
};
