#pragma once
// The support chat: a polled form post sends the player's typed message and how many messages
// the view holds; the reply's new messages are measured and listed as lines, shown by a
// recycled pool of rows that the player drags through.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "menus/SupportChatIcon.h"

class UIInputDynamic;

class SupportChatView : public engine::Behaviour {
public:
    using SupportMessage = ::SupportMessage;
    struct SupportRespond {
        std::vector<SupportMessage> Messages;
        int NextUpdate = 5;
        bool Reset = false;
        std::string Error;
    };
    static constexpr std::size_t kMaxBody = 256 * 1024;

    // A reply as a record: none (logged) unless it is a JSON object of the right kinds. A Time
    // that is no whole number gives TimeInSeconds 0, logged once per reply.
    static std::optional<SupportRespond> ReadReply(const std::string& body);

    SupportChatView();
    SupportChatView(const SupportChatView&) = default;

    static SupportChatView* instance();

    std::string DownLoadedText;
    engine::Ref<UIInputDynamic> userInput;
    int index = 0;
    int count = 100;
    int realCount = 0;
    int rowsCount = 5;
    float updateTimer = 0.0f;
    float updateInterval = 5.0f;
    engine::Ref<engine::GameObject> iconPrefab;
    std::vector<engine::Ref<SupportChatIcon>> children;
    engine::Vector3 cellSize{0.0f, 40.0f, 0.0f};
    engine::Vector2 uiScale{1.0f, 1.0f};
    std::vector<std::shared_ptr<SupportMessage>> supportMessages;   // none: a filler line
    std::string userInputMsg;
    bool downloadingNews = false;

    void DoSend();
    void Drag(float dx, float dy);
    void Scroll(float delta);
    // Takes a reply's messages as a poll does: measured, listed and scrolled to the newest.
    void Intake(const SupportRespond& reply);
    void LayoutRows();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Poll();
    void SetUp();
    void RefillCounters();
    void Rebuild();
    bool Holds(int entry) const;
    float LocalY() const;
    void SetLocalY(float y);

    bool setUp_ = false;
    bool loggedCell_ = false;
};
