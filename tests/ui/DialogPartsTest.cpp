/*
 * Opens dialogs through GuiManager, drives their buttons, inputs and timers by hand, and checks
 * what reaches the sender, what is logged and whether the dialog is still there. A dialog is
 * usually held in an engine::Ref, which tests false once its object is destroyed, and a frame is
 * run between the press and that check. Messages are read from calls right after the press, since
 * they arrive within the OnPress call. The sender and the recorded calls are shared by the helpers
 * and tests of the fixture, while timing tests step the clock in fixed quarter seconds.
 */
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/DontAskAgain.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageCaption.h"
#include "ui/MessageInput.h"
#include "ui/NoFuelMessage.h"
#include "ui/message_button_element.h"
#include "ui/ok_cancel_message_element.h"

namespace {

using Trigger = MessageButton::Trigger;

class DialogParts : public GuiManagerFixture {
protected:
    void SetUp() override {
        GuiManagerFixture::SetUp();
        sender = engine::GameObject::Create("Sender");
    }
    static Message* Of(engine::GameObject* dialog) { return dialog->GetComponent<Message>(); }
    // The index is bounds-checked: at() throws for a missing button, and a negative i becomes a
    // huge size_t that throws too, so the test fails instead of reading past the end.
    static MessageButton* Button(engine::GameObject* dialog, int i) {
        return Of(dialog)->Buttons.at(static_cast<std::size_t>(i)).get();
    }
    static engine::UIInput* Widget(engine::GameObject* dialog) {
        return Of(dialog)->Inputs.at(0)->GetComponent<engine::UIInput>();
    }
    // Types into the dialog's input as the player would.
    static void Type(engine::GameObject* dialog, const std::string& text) {
        auto* widget = Widget(dialog);
        widget->SetSelected(true);
        widget->OnInput(text);
        widget->SetSelected(false);
    }

    engine::GameObject* sender = nullptr;
    // The recorders write here through a pointer, and entries pile up over the rounds of a loop
    // within one test.
    std::vector<MessageRecorder::Call> calls;
};

TEST_F(DialogParts, BothButtonsOfAnInputDialogSendTheInputText) {
    MessageRecorder::Listen(sender, "OnOK", true, &calls);
    MessageRecorder::Listen(sender, "OnCancel", true, &calls);
    // Each round opens its own dialog because the press closes it. Button 0 goes first, which
    // fixes the order of the two recorded calls.
    for (int button : {0, 1}) {
        engine::Ref<engine::GameObject> dialog(GuiManager::ShowEnterEmailMessage(sender, "me@"));
        Type(dialog.get(), "home.net");
        Button(dialog.get(), button)->OnPress(true);
        RunFrames(1);
        EXPECT_FALSE(dialog);
    }
    // Must stop the test on a mismatch, as the indexing below would otherwise read past the end.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "OnOK");
    EXPECT_EQ(calls[1].name, "OnCancel");
    for (const auto& call : calls) EXPECT_EQ(call.text, "me@home.net");
}

TEST_F(DialogParts, CustomObjectIsSentWithoutInput) {
    MessageRecorder::Listen(sender, "OnPurchaseFailedOk", true, &calls);
    Button(GuiManager::ShowShortOfGoldError(sender), 0)->OnPress(true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Gold");
    EXPECT_TRUE(debugLog.Contains("with customObject Gold"));
}

// A press under OnPress runs the action and closes. A click under OnClick closes without running
// it. When the event and the trigger differ, or the trigger is OnHold, neither happens.
TEST_F(DialogParts, SystemActionRunsOnlyUnderThePressTrigger) {
    struct Case {
        Trigger trigger;
        bool click;        // OnClick() instead of OnPress(true)
        int runs;
        bool closes;
    };
    const Case cases[] = {
        {Trigger::OnPress, false, 1, true},
        {Trigger::OnClick, true, 0, true},
        {Trigger::OnClick, false, 0, false},
        {Trigger::OnPress, true, 0, false},
        {Trigger::OnHold, false, 0, false},
    };
    for (const auto& c : cases) {
        int runs = 0;
        // The callback refers to the local runs, so a dialog that outlives this round would hold a
        // dangling reference.
        engine::Ref<engine::GameObject> dialog(GuiManager::RoomJoinConfirmation("Rival", [&] { ++runs; }, nullptr));
        Button(dialog.get(), 0)->trigger = c.trigger;
        if (c.click) Button(dialog.get(), 0)->OnClick();
        else Button(dialog.get(), 0)->OnPress(true);
        RunFrames(1);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(!dialog, c.closes);
        // Dialogs that the case leaves open are removed at once, while runs still exists and
        // before the next case opens its own.
        if (dialog) engine::DestroyImmediate(dialog.get());
    }
}

TEST_F(DialogParts, ReleaseNeverSendsButCloses) {
    MessageRecorder::Listen(sender, "OnOK", true, &calls);
    engine::Ref<engine::GameObject> dialog(GuiManager::ShowEnterEmailMessage(sender, "x"));
    Button(dialog.get(), 0)->OnPress(false);
    RunFrames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dialog);
}

TEST_F(DialogParts, ReceiverWithoutMessageNameOnlyCloses) {
    engine::Ref<engine::GameObject> dialog(GuiManager::ShowInGameExitConfirmation(sender));
    // Shows that a receiver is set, so the quiet close below is not explained by having nobody to
    // send to.
    EXPECT_EQ(Button(dialog.get(), 1)->Receiver.get(), sender);
    // Errors are compared with the count before the press, so earlier log entries do not matter.
    const int errors = debugLog.Errors();
    Button(dialog.get(), 1)->OnPress(true);
    RunFrames(1);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(debugLog.Errors(), errors);
}

TEST_F(DialogParts, TimeToDeleteDestroysInTheFirstFramePastIt) {
    engine::Ref<engine::GameObject> timed(GuiManager::ShowConnecting(2.0f));
    // Eight frames add up to exactly 2.0, which is not yet past the limit; the ninth reaches 2.25
    // and destroys the dialog. Quarters are exact in binary, so rounding cannot shift the
    // boundary.
    RunFrames(8, 0.25);
    EXPECT_TRUE(timed);
    RunFrames(1, 0.25);
    EXPECT_FALSE(timed);

    engine::Ref<engine::GameObject> forever(GuiManager::ShowPleaseWait());
    // With -1 there is no time limit: the dialog outlasts 400 frames.
    EXPECT_EQ(Of(forever.get())->TimeToDelete, -1.0f);
    RunSeconds(100.0, 0.25);
    EXPECT_TRUE(forever);
}

TEST_F(DialogParts, NoFuelCountdownPressesInTheFrameOfItsFifteenthCount) {
    MessageRecorder::Listen(sender, "NoFuelOk", false, &calls);
    engine::Ref<engine::GameObject> dialog(GuiManager::ShowNoFuelMessage(sender));
    auto* countdown = dialog->GetComponent<NoFuelMessage>();
    RunFrames(1, 0.25);
    EXPECT_EQ(countdown->timerLabel->text(), "15");
    RunFrames(4, 0.25);     // elapsed 1.25: the first count
    EXPECT_EQ(countdown->timerLabel->text(), "14");
    // The excess 0.25 is dropped rather than carried over, so each count takes five frames.
    // Fifteen counts need 75 frames: 1 + 4 + 69 leaves the label at 1, and one more frame presses
    // the button.
    EXPECT_EQ(countdown->elapsed, 0.0f);
    RunFrames(69, 0.25);    // one frame before the fifteenth count
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(countdown->timerLabel->text(), "1");
    RunFrames(1, 0.25);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogParts, NoFuelCountdownShowsZeroAndStops) {
    auto* go = engine::GameObject::Create("No fuel");
    // Kept inactive until the label, button and starting count are in place, so the component
    // becomes active fully wired.
    go->SetActive(false);
    auto* countdown = go->AddComponent<NoFuelMessage>();
    countdown->timerLabel = go->AddComponent<engine::UILabel>();
    countdown->Button = engine::GameObject::Create("button")->AddComponent<MessageButton>();   // closes nothing
    countdown->remaining = 2.0f;
    go->SetActive(true);
    // Two counts of five frames each bring remaining from 2 to 0 in exactly these ten frames.
    RunFrames(10, 0.25);
    EXPECT_EQ(countdown->timerLabel->text(), "0");
    EXPECT_FALSE(countdown->enabled());
    EXPECT_EQ(countdown->remaining, 0.0f);
}

TEST_F(DialogParts, IndicatorLeavesAModalDialogAModalDialogRemovesTheIndicator) {
    engine::Ref<engine::GameObject> modal(GuiManager::ShowCustomMessage("Saved"));
    engine::Ref<engine::GameObject> indicator(GuiManager::ShowPleaseWait());
    RunFrames(1);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(indicator);
    // Modal dialogs and indicators are tracked in separate fields, which lets both be open
    // together. The next modal dialog clears both.
    EXPECT_EQ(GuiManager::lastMsg.get(), modal.get());
    EXPECT_EQ(GuiManager::lastProgress.get(), indicator.get());

    engine::Ref<engine::GameObject> next(GuiManager::ShowCustomMessage("Again"));
    RunFrames(1);
    EXPECT_FALSE(indicator);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(next);
}

TEST_F(DialogParts, PressedButtonSavesTheRememberedAnswer) {
    engine::Resources::RegisterTemplate("Messages/TestRemember", [] {
        auto* root = engine::GameObject::Create("TestRemember");
        auto* message = root->AddComponent<Message>();
        auto* box = engine::GameObject::Create("remember");
        box->transform()->SetParent(root->transform(), false);
        // Starts unchecked, so a stored true can come only from the SetChecked call below.
        box->AddComponent<engine::UICheckbox>()->startsChecked = false;
        box->AddComponent<DontAskAgain>()->key = "quit";
        auto* buttonGo = engine::GameObject::Create("button");
        buttonGo->transform()->SetParent(root->transform(), false);
        buttonGo->AddComponent<SaveDontAskAgainValue>();
        auto* button = buttonGo->AddComponent<MessageButton>();
        button->Owner = message;
        message->Buttons.push_back(button);
        return root;
    });
    engine::GameObject* dialog = GuiManager::createGui("Messages/TestRemember");
    RunFrames(1);
    dialog->GetComponentInChildren<engine::UICheckbox>()->SetChecked(true);
    Of(dialog)->Buttons[0]->OnPress(true);
    // count has to come before operator[], which would insert a false entry for a missing key.
    ASSERT_EQ(DontAskAgain::DontAskAgainList.count("quit"), 1u);
    EXPECT_TRUE(DontAskAgain::DontAskAgainList["quit"]);
}

TEST_F(DialogParts, RememberedAnswerWithoutKeyIsAnError) {
    auto* root = engine::GameObject::Create("Dialog root");
    auto* box = engine::GameObject::Create("remember");
    box->transform()->SetParent(root->transform(), false);
    // The key is left unset. The logged error names the root object, not the child that carries
    // the component.
    box->AddComponent<DontAskAgain>();
    RunFrames(1);
    EXPECT_TRUE(debugLog.Has("RememberMe : Key must be required Dialog root"));
}

TEST_F(DialogParts, MaskedInputNeverReachesTheLog) {
    struct Case {
        bool masked;
        std::string text;
    };
    // The unmasked case is the counterpart: it shows that submitted text does reach the log, so
    // its absence in the masked case means something.
    for (const Case& c : {Case{true, "hunter2"}, Case{false, "me@home.net"}}) {
        const std::string action = c.masked ? "OnPasswordSubmit" : "OnOK";
        MessageRecorder::Listen(sender, action, true, &calls);
        engine::GameObject* dialog =
            c.masked ? GuiManager::ShowEnterPasswordMessage(sender) : GuiManager::ShowEnterEmailMessage(sender, "");
        Type(dialog, c.text);
        Button(dialog, 0)->OnPress(true);
        ASSERT_FALSE(calls.empty());
        // calls still holds the previous round's entry, hence back() rather than the first
        // element.
        EXPECT_EQ(calls.back().text, c.text);
        EXPECT_EQ(debugLog.Contains(c.text), !c.masked) << c.text;
        RunFrames(1);
    }
}

TEST_F(DialogParts, EveryEditReachesTheInputsReceiver) {
    struct Edits : engine::Behaviour {
        Edits() { RegisterMessage("onNameChanged", &Edits::Changed); }
        // Copies the text at the moment of each message, so intermediate states are kept: "ex"
        // typed after "Al" yields "Ale" and then "Alex".
        void Changed(MessageInput* input) { texts.push_back(input->Text()); }
        std::vector<std::string> texts;
    };
    auto* edits = sender->AddComponent<Edits>();
    engine::GameObject* dialog = GuiManager::ShowEnterNameMessage(sender, "Al");
    Type(dialog, "ex");
    EXPECT_EQ(edits->texts, (std::vector<std::string>{"Ale", "Alex"}));
    EXPECT_TRUE(debugLog.Has("input changed to Alex"));
}

TEST_F(DialogParts, PlayerNameChangeShowsTheConfirmOnlyForANonBlankName) {
    engine::GameObject* dialog = GuiManager::ShowEnterNameMessage(sender, "Al");
    auto* input = Of(dialog)->Inputs[0].get();
    // Blanks alone count as no name, while blanks around a name are accepted. The empty text comes
    // last to check that a button already shown is hidden again.
    for (const auto& [text, shown] : {std::pair{"  ", false}, std::pair{" Bo ", true}, std::pair{"", false}}) {
        input->SetText(text);
        GuiManager::instance()->onPlayerNameChanged(input);
        EXPECT_EQ(Button(dialog, 0)->gameObject()->activeSelf(), shown) << "'" << text << "'";
    }
}

TEST_F(DialogParts, OlderElementsSendTheirCommands) {
    struct Hits : engine::Behaviour {
        Hits() {
            RegisterMessage("Go", &Hits::Go);
            RegisterMessage("Typed", &Hits::Typed);
        }
        void Go() { ++go; }
        void Typed(std::string t) { typed = t; }
        int go = 0;
        std::string typed;
    };
    auto* hits = sender->AddComponent<Hits>();
    auto* go = engine::GameObject::Create("element");
    auto* element = go->AddComponent<message_button_element>();
    element->sender = sender;
    element->command = "Go";
    element->type = message_button_element::ElementType::Button2;
    // The element is given no link to this dialog, yet the dialog is gone after the presses and
    // one frame.
    engine::Ref<engine::GameObject> ok(GuiManager::ShowCustomMessage("x"));
    element->OnPress(true);
    element->type = message_button_element::ElementType::InputField;
    element->command = "Typed";
    element->SetText("abc");
    element->OnPress(true);
    element->type = message_button_element::ElementType::Icon;
    element->OnPress(true);
    RunFrames(1);
    // Only the Button2 press sends Go; the later presses leave this count at 1.
    EXPECT_EQ(hits->go, 1);
    EXPECT_EQ(hits->typed, "abc");
    EXPECT_FALSE(ok);

    auto* cancel = go->AddComponent<ok_cancel_message_element>();
    cancel->SetSender(sender);
    cancel->txt = "Go";
    cancel->OnPress(true);
    cancel->type = ok_cancel_message_element::ElementType::CancelButton;
    cancel->OnPress(false);
    cancel->OnPress(true);
    // The count was already 1, so exactly one of the three OnPress calls on this element sends Go.
    EXPECT_EQ(hits->go, 2);
}

} // namespace
