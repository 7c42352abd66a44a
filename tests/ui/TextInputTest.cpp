/*
 * Drives the text input components with simulated clicks, typed characters and a phone keyboard,
 * then checks the text they hold, what their label shows, what is stored and which messages go
 * out. Most tests build a field with MakeField, select it with a click and feed it with Type, and
 * FieldListener on the same object records the messages. The platform set on Application decides
 * whether characters come from the input string or from the touch keyboard. Input is handled once
 * a frame, so a frame has to run between an action and its check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/Transform.h"
#include "engine/desktop/KeyText.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/SetUsername.h"
#include "ui/UIInputDynamic.h"
#include "ui/UIInputHint.h"
#include "ui/UIInputSaved.h"
#include "ui/UILabelDynamic.h"
#include "ui/UserDataCallBack.h"

using engine::Input;

namespace {

// Collects what a field tells its receivers.
class FieldListener : public engine::Behaviour {
public:
    // One entry for each OnInputChanged message, in order of arrival, with a backspace recorded as
    // "\b".
    std::vector<std::string> changes;
    int submits = 0;
    int lineUpdates = 0;
    // UIInputDynamic::current holds the sending field only while the message is delivered, so it
    // has to be sampled inside OnSubmit.
    bool currentWasSet = false;
    FieldListener() {
        // Messages arrive by name, so these strings must match the ones the senders use.
        RegisterMessage("OnInputChanged", &FieldListener::OnInputChanged);
        RegisterMessage("OnSubmit", &FieldListener::OnSubmit);
        RegisterMessage("OnLine", &FieldListener::OnLine);
    }
    void OnInputChanged(std::string c) { changes.push_back(c); }
    void OnSubmit() {
        ++submits;
        currentWasSet = UIInputDynamic::current.get() != nullptr;
    }
    void OnLine() { ++lineUpdates; }
};

class TextInput : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        ui = std::make_unique<uitest::Scene>();
        Input::SetMousePresent(true);
        // The platform is static and several tests switch it to a phone, so every test begins by
        // setting the desktop again.
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }
    void TearDown() override {
        // The scene goes before the base fixture is torn down, because its objects live in the
        // engine that the fixture manages.
        ui.reset();
        LocalizeFixture::TearDown();
    }

    // A field at the screen's centre: a 300 x 40 box, a label of the built-in bitmap font
    // (12 px lines) 120 px wide, shown through a literal dynamic label.
    UIInputDynamic* MakeField(bool bitmapFont = true, const std::string& initial = "",
                              const std::function<void(UIInputDynamic*)>& configure = {}) {
        auto* go = uitest::Scene::Child(ui->root, "Field", {0, 0, 0}, {1, 1, 1});
        // Kept inactive while it is put together, so that no component starts before its label,
        // text and settings are in place.
        go->SetActive(false);
        go->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(300, 40, 0);
        auto* labelGo = uitest::Scene::Child(go, "Label", {0, 0, 0}, {12, 12, 1});
        label = labelGo->AddComponent<engine::UILabel>();
        if (bitmapFont) label->SetFont(engine::UIFont::BuiltIn());
        else label->SetTrueTypeFont(engine::Font::Default());
        label->SetLineWidth(120);
        dynamicLabel = labelGo->AddComponent<UILabelDynamic>();
        dynamicLabel->type = UILabelDynamic::Type::None;
        dynamicLabel->textKey = initial;
        auto* field = go->AddComponent<UIInputDynamic>();
        // Sits on the field's own object, which is where the field sends its messages.
        listener = go->AddComponent<FieldListener>();
        // For settings that must be there when the field wakes, such as the preference it loads.
        // Anything else can be set on the returned field.
        if (configure) configure(field);
        go->SetActive(true);
        RunFrames(1);
        return field;
    }

    // Moving, pressing and releasing each get their own frame, so that the interface sees the
    // pointer arrive before the press and sees both changes of the button.
    void Click(float x, float y) {
        Input::SetMousePosition(x, y);
        RunFrames(1);
        Input::SetMouseButton(0, true);
        RunFrames(1);
        Input::SetMouseButton(0, false);
        RunFrames(1);
    }
    void ClickField() { Click(640, 360); }
    void ClickOutside() { Click(100, 100); }
    // The whole string arrives in one frame, so a line break or backspace inside it is handled
    // together with the characters around it.
    void Type(const std::string& text) {
        Input::AddInputString(text);
        RunFrames(1);
    }

    std::unique_ptr<uitest::Scene> ui;
    engine::UILabel* label = nullptr;
    UILabelDynamic* dynamicLabel = nullptr;
    FieldListener* listener = nullptr;
};

// Returning 0 refuses a character and any other value replaces it, so "axc" becomes "bc".
char32_t MapAToBRejectX(const std::string&, char32_t c) {
    if (c == 'x') return 0;
    return c == 'a' ? U'b' : c;
}

TEST_F(TextInput, TypingTable) {
    struct Case {
        const char* name;
        // Zero means no limit.
        int maxChars;
        bool validator, multiLine;
        // Each string is the input of one frame. Some are written as adjacent literals, since a
        // hex escape would otherwise swallow a following letter such as b as one more digit.
        std::vector<std::string> frames;
        // Limits and backspace work on characters, not bytes: five two-byte letters fill a limit
        // of five, and one "\b" removes a whole accented letter. Malformed UTF-8 is dropped
        // without losing the valid letters around it.
        std::string text;
        // A character cut off by the limit is still reported, as "f" is for "abcdef" with a limit
        // of five. One refused by the validator is not, and neither is a line break kept by a
        // multi-line field.
        std::vector<std::string> changes;
        int submits;
    } cases[] = {
        {"plain", 0, false, false, {"ab", "c"}, "abc", {"a", "b", "c"}, 0},
        {"enter submits, rest dropped", 0, false, false, {"ab\ncd"}, "ab", {"a", "b"}, 1},
        {"carriage return submits", 0, false, false, {"a\rb"}, "a", {"a"}, 1},
        {"backspace on empty sends nothing", 0, false, false, {"\b"}, "", {}, 0},
        {"backspace removes one", 0, false, false, {"ab", "\b"}, "a", {"a", "b", "\b"}, 0},
        {"validator maps and rejects", 0, true, false, {"axc"}, "bc", {"b", "c"}, 0},
        {"max chars five", 5, false, false, {"abcdef"}, "abcde", {"a", "b", "c", "d", "e", "f"}, 0},
        {"enter keeps the limit", 3, false, false, {"abcd\n"}, "abc", {"a", "b", "c", "d"}, 1},
        {"accent then backspace", 0, false, false, {"\xC3\xA9", "\b"}, "", {"\xC3\xA9", "\b"}, 0},
        {"five accented of six", 5, false, false, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9!"},
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9", "!"}, 0},
        {"markup typed as it is", 0, false, false, {"[FF0000]x"}, "[FF0000]x",
         {"[", "F", "F", "0", "0", "0", "0", "]", "x"}, 0},
        {"invalid bytes dropped", 0, false, false, {"a\xFF" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE2\x82"}, "abcd",
         {"a", "b", "c", "d"}, 0},
        {"other controls ignored", 0, false, false, {"a\x01\x1B\x7F\xC2\x85" "b"}, "ab", {"a", "b"}, 0},
        {"multi-line keeps the break", 0, false, true, {"a\nb"}, "a\nb", {"a", "b"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = MakeField();
        // Changed after the field has started but before it is selected, which is early enough for
        // typing.
        field->maxChars = c.maxChars;
        field->isMultiLine = c.multiLine;
        if (c.validator) field->validator = MapAToBRejectX;
        ClickField();
        ASSERT_TRUE(field->selected());
        for (const std::string& frame : c.frames) Type(frame);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(listener->changes, c.changes);
        EXPECT_EQ(listener->submits, c.submits);
        if (c.submits) {
            EXPECT_FALSE(field->selected());
            EXPECT_TRUE(listener->currentWasSet);
            // The pointer must be cleared again once the submit message has been delivered.
            EXPECT_FALSE(UIInputDynamic::current);
        } else if (!c.multiLine) {
            EXPECT_EQ(label->text(), c.text);    // shown without caret, markup off
        }
        // With markup on, the label would take "[FF0000]" for a colour code instead of showing it.
        EXPECT_FALSE(label->supportEncoding());
        // All fields are made at the same spot, so the old one must go before the next click.
        DestroyImmediate(field->gameObject());
    }
}

// Each pass starts from a selected field on a desktop and then takes away one condition, so a
// failure points at that condition.
TEST_F(TextInput, TypingIsIgnoredUnlessTheFieldIsSelectedEnabledActiveAndOnADesktop) {
    enum class State { Deselected, Disabled, Inactive, Phone };
    for (State state : {State::Deselected, State::Disabled, State::Inactive, State::Phone}) {
        SCOPED_TRACE(static_cast<int>(state));
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        auto* field = MakeField();
        ClickField();
        switch (state) {
            case State::Deselected: ClickOutside(); break;
            case State::Disabled: field->SetEnabled(false); break;
            case State::Inactive: field->gameObject()->SetActive(false); break;
            case State::Phone: engine::Application::SetPlatform(engine::RuntimePlatform::Android); break;
        }
        if (state == State::Inactive) field->OnInput("abc");   // what the toolkit would send
        else Type("abc");
        EXPECT_EQ(field->text(), "");
        // Ignored input must not be reported to the receivers either.
        EXPECT_TRUE(listener->changes.empty());
        DestroyImmediate(field->gameObject());
    }
}

TEST_F(TextInput, OneLineLabelShowsTheLastWrappedLineAndSavesWhatItShows) {
    auto* field = MakeField();
    field->saveToPrefKey = "plate";
    // The label is 120 px wide, so the sentence wraps and just one of its lines can be shown.
    label->SetMaxLineCount(1);
    ClickField();
    Type("one two three four five six");
    EXPECT_EQ(field->text(), "one two three four five six");
    const std::string shown = label->text();
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), field->text().size());
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    // What is shown must be the tail of the full text, so that the player sees the characters
    // typed last.
    EXPECT_EQ(field->text().substr(field->text().size() - shown.size()), shown);
    // The preference gets the visible part, not the whole text that the field holds.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("plate"), shown);
}

TEST_F(TextInput, CaretOnlyAfterAWriteWhileSelected) {
    auto* field = MakeField();
    // Not selected yet, so the text is shown without a caret.
    field->SetText("ab");
    EXPECT_EQ(label->text(), "ab");
    ClickField();
    field->SetText("cd");
    // Writing through SetText while selected adds the caret, and the next typed character draws
    // the label again without it.
    EXPECT_EQ(label->text(), "cd|");
    EXPECT_EQ(dynamicLabel->color(), field->activeColor);
    Type("e");
    EXPECT_EQ(label->text(), "cde");
}

TEST_F(TextInput, ClearingAndDeselectingLeavesTheLabelEmpty) {
    auto* field = MakeField(true, "old");
    ClickField();
    // Selecting the field takes over the text its label was showing.
    EXPECT_EQ(field->text(), "old");
    Type("\b\b\b");
    ClickOutside();
    EXPECT_FALSE(field->selected());
    EXPECT_EQ(field->text(), "");
    // The initial "old" must not come back once the player has removed it.
    EXPECT_EQ(label->text(), "");
}

TEST_F(TextInput, AFieldLoadsItsPreferenceWhenCreated) {
    PlayerPrefsWrapper::SetString("plateText", "XY 12");
    // The key goes in through the configure step because the preference is read when the field
    // starts, which has already happened once MakeField returns.
    auto* field = MakeField(true, "placeholder", [](UIInputDynamic* f) { f->loadFromPrefKey = "plateText"; });
    EXPECT_EQ(label->text(), "XY 12");
    // Loading fills only the label. The field's own text stays empty until the click takes the
    // label's text over.
    EXPECT_EQ(field->text(), "");
    ClickField();
    EXPECT_EQ(field->text(), "XY 12");
    Type("3");
    EXPECT_EQ(label->text(), "XY 123");
}

TEST_F(TextInput, WithoutABitmapFontTheTextIsKeptButNotShown) {
    auto* field = MakeField(false, "name");
    ClickField();
    // Four backspaces remove the initial "name" before "Ray" is typed.
    Type("\b\b\b\bRay");
    EXPECT_EQ(field->text(), "Ray");
    // The label keeps its first text, since without a bitmap font the field does not write to it.
    EXPECT_EQ(label->text(), "name");
}

TEST_F(TextInput, LineChangeMessageAfterEveryUpdate) {
    auto* field = MakeField();
    // The receiver is the field's own object, because that is where the listener sits.
    field->inputChangeReceiver = field->gameObject();
    field->funcOnInputChanged = "OnLine";
    ClickField();
    // Two characters in one frame give two OnInputChanged messages but a single line update.
    Type("ab");
    Type("\b");
    EXPECT_EQ(listener->lineUpdates, 3);   // the selection's update and two edits
    EXPECT_EQ(listener->changes, (std::vector<std::string>{"a", "b", "\b"}));
}

TEST_F(TextInput, KeysTypedIntoTheFieldPressNoButton) {
    auto* screen = uitest::Scene::Child(ui->root, "Screen", {0, 0, 0}, {1, 1, 1});
    screen->AddComponent<engine::UIKeyScreen>();
    auto* button = uitest::Scene::Button(screen, "Ok", {0, -200, 0}, {120, 60}, 2)->gameObject();
    // The button starts as the selected one, so Space or Return would press it if the field did
    // not hold the keys back.
    button->AddComponent<engine::UIKeyNavigation>()->startsSelected = true;
    auto* pressed = button->AddComponent<FieldListener>();
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    // A press would reach the listener on the button as OnSubmit, so its counter must stay at
    // zero.
    send->functionName = "OnSubmit";
    auto* field = MakeField();
    ClickField();
    for (engine::KeyCode key : {engine::KeyCode::Space, engine::KeyCode::Return}) {
        Input::SetKey(key, true);
        // Space arrives both as a key and as text, whereas Return is sent as a key alone, which is
        // why the field ends up with one blank and is not submitted.
        Type(key == engine::KeyCode::Space ? " " : "");
        Input::SetKey(key, false);
        RunFrames(1);
    }
    EXPECT_EQ(field->text(), " ");
    EXPECT_EQ(pressed->submits, 0);
}

TEST_F(TextInput, PhoneKeyboardTextPassesTheValidatorAndDoneSubmits) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto* field = MakeField();
    field->validator = MapAToBRejectX;
    field->type = UIInputDynamic::KeyboardType::EmailAddress;
    ClickField();
    auto keyboard = engine::TouchScreenKeyboard::Visible();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->keyboardType(), 7);
    // The validator turns a into b and refuses x, the broken byte and the control character are
    // dropped, and the accented letter stays, which leaves three characters.
    keyboard->SetText("axe\xFF" "\x01" "\xC3\xA9");
    RunFrames(1);
    EXPECT_EQ(field->text(), "be\xC3\xA9");
    EXPECT_EQ(keyboard->text(), "be\xC3\xA9");   // written back
    EXPECT_EQ(label->text(), "be\xC3\xA9");
    // Finish only marks the keyboard as done. The field notices in the next frame and then
    // submits.
    keyboard->Finish();
    RunFrames(1);
    EXPECT_EQ(listener->submits, 1);
    EXPECT_FALSE(field->selected());
    // The field lets go of its keyboard after the submit.
    EXPECT_EQ(field->mKeyboard, nullptr);
}

// In a multi-line field the keyboard's line breaks pass the validator like every character.
TEST_F(TextInput, PhoneKeyboardLineBreaksPassTheValidator) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // The same "a\nb" is entered in each case: refusing the break joins the letters, mapping it
    // puts a space between them, and without a validator it stays.
    struct Case { const char* name; UIInputDynamic::Validator validator; const char* kept; };
    const UIInputDynamic::Validator refuseBreaks = [](const std::string&, char32_t c) -> char32_t { return c == '\n' ? 0 : c; };
    const UIInputDynamic::Validator breaksToSpaces = [](const std::string&, char32_t c) -> char32_t { return c == '\n' ? U' ' : c; };
    for (const Case& c : {Case{"refused", refuseBreaks, "ab"}, Case{"mapped", breaksToSpaces, "a b"},
                          Case{"no validator", nullptr, "a\nb"}}) {
        SCOPED_TRACE(c.name);
        auto* field = MakeField();
        field->isMultiLine = true;
        field->validator = c.validator;
        ClickField();
        auto keyboard = engine::TouchScreenKeyboard::Visible();
        ASSERT_TRUE(keyboard);
        keyboard->SetText("a\nb");
        RunFrames(1);
        EXPECT_EQ(field->text(), c.kept);
        // The keyboard must hold the filtered text too, or it would differ from what the field
        // keeps.
        EXPECT_EQ(keyboard->text(), c.kept);
        // Closes this keyboard, so that Visible in the next pass can only return that pass's own.
        keyboard->Finish();
        RunFrames(1);
        engine::DestroyImmediate(field->gameObject());
    }
}

TEST_F(TextInput, AWindowsKeysTypeIntoTheShownKeyboard) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_FALSE(engine::TouchScreenKeyboard::TypeIntoVisible("x"));   // none shown
    auto* field = MakeField();
    ClickField();
    // The backspace removes the whole two-byte letter before c is added, which leaves "abc".
    EXPECT_TRUE(engine::TouchScreenKeyboard::TypeIntoVisible("ab\xC3\xA9\bc"));
    RunFrames(1);
    EXPECT_EQ(field->text(), "abc");
    // Return becomes a line break, which in a one-line field finishes the keyboard and submits.
    engine::TouchScreenKeyboard::TypeIntoVisible(engine::KeyDownText(engine::KeyCode::Return));
    RunFrames(1);
    EXPECT_EQ(listener->submits, 1);
    EXPECT_FALSE(engine::TouchScreenKeyboard::Visible());
}

TEST_F(TextInput, DeselectionClosesThePhoneKeyboardWithoutSubmitting) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    auto* field = MakeField();
    ClickField();
    // Holding the keyboard here lets the test still ask about it after the field has closed it.
    auto keyboard = engine::TouchScreenKeyboard::Visible();
    ASSERT_TRUE(keyboard);
    ClickOutside();
    EXPECT_FALSE(keyboard->active());
    // Two more frames give a late submit the chance to show up.
    RunFrames(2);
    EXPECT_EQ(listener->submits, 0);
    EXPECT_FALSE(engine::TouchScreenKeyboard::Visible());
    (void)field;
}

TEST_F(TextInput, DesktopSelectionPlacesTheInputMethodAtTheLabel) {
    MakeField();
    ClickField();
    EXPECT_EQ(Input::imeCompositionMode(), engine::IMECompositionMode::On);
    const auto pos = Input::compositionCursorPos();
    // The exact place depends on the label's layout, so the test only asks for a point near the
    // screen's centre at 640, 360.
    EXPECT_GT(pos.x, 400.0f);
    EXPECT_LT(pos.x, 880.0f);
    EXPECT_GT(pos.y, 300.0f);
    EXPECT_LT(pos.y, 420.0f);
    // Losing the selection must switch the input method off again.
    ClickOutside();
    EXPECT_EQ(Input::imeCompositionMode(), engine::IMECompositionMode::Off);
}

TEST_F(TextInput, UnlimitedFieldStaysCorrectAtTenThousandCharacters) {
    auto* field = MakeField();
    ClickField();
    std::string typed;
    for (int i = 0; i < 10000; ++i) typed += static_cast<char>('a' + i % 26);
    Type(typed);
    Type("\xC3\xA9\b\b");
    // The accented letter makes 10001 characters, and two backspaces take it and the last letter,
    // leaving 9999. Removing single bytes would leave 10000.
    EXPECT_EQ(field->text(), typed.substr(0, 9999));
}

TEST_F(TextInput, SetUsernameShowsStoresAndFlushes) {
    // Makes a profile that has some other key but not playerName, which forces the fallback to the
    // profile's name.
    PlayerPrefsWrapper::SetStringToProfile("Garage2", "other", "x");
    auto* go = engine::GameObject::Create("Name");
    // Inactive until both keys are set, since SetUsername fills the field when it starts.
    go->SetActive(false);
    go->transform()->SetParent(ui->root->transform(), false);
    auto* labelGo = uitest::Scene::Child(go, "Label", {0, 0, 0}, {12, 12, 1});
    labelGo->AddComponent<engine::UILabel>()->SetFont(engine::UIFont::BuiltIn());
    auto* field = go->AddComponent<UIInputDynamic>();
    auto* store = go->AddComponent<SetUsername>();
    store->profileKey = "Garage2";
    store->key = "playerName";
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(field->text(), "Garage2");   // the profile lacks the key: its name shown
    field->SetText("Rider");
    // Sends the message by name, as a field does on Enter, so the store can be tested without
    // typing.
    go->SendMessage("OnSubmit");
    EXPECT_EQ(PlayerPrefsWrapper::GetStringFromProfile("Garage2", "playerName"), "Rider");
    EXPECT_TRUE(debugLog.Has("UIButtonSetPlayerPref : key is playerName -- val is   Rider"));
}

TEST_F(TextInput, SetUsernameNeverLogsAMaskedFieldsText) {
    auto* field = MakeField();
    field->isPassword = true;
    auto* store = field->gameObject()->AddComponent<SetUsername>();
    store->key = "secret";
    ClickField();
    Type("hunter2");
    ClickOutside();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("secret"), "hunter2");   // stored on every character
    EXPECT_TRUE(label->password());
    // Looks for a part of the word, because the value is stored while it is still being typed and
    // a log of an unfinished one would count as well.
    EXPECT_FALSE(debugLog.Contains("hunter"));
    // The key may be logged, but the line must end without the value.
    EXPECT_TRUE(debugLog.Has("UIButtonSetPlayerPref : key is secret"));
}

TEST_F(TextInput, HintShownExactlyWhileTheFieldIsEmpty) {
    auto* field = MakeField();
    auto* hint = uitest::Scene::Child(ui->root, "Hint", {0, 0, 0}, {1, 1, 1});
    // Placed on the root and not on the hint itself, because an inactive object gets no updates
    // and could never show itself again.
    auto* h = ui->root->AddComponent<UIInputHint>();
    h->uiInput = field;
    h->hint = hint;
    RunFrames(1);
    EXPECT_TRUE(hint->activeSelf());
    ClickField();
    Type("a");
    EXPECT_FALSE(hint->activeSelf());
    Type("\b");
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(TextInput, SavedToolkitFieldLoadsAtStartAndStoresAtQuit) {
    PlayerPrefsWrapper::SetString("chat", "hello");
    auto* go = uitest::Scene::Child(ui->root, "Chat", {0, 0, 0}, {1, 1, 1});
    // Inactive until the preference key is set, since the stored text is loaded at the start.
    go->SetActive(false);
    uitest::Scene::Child(go, "Label", {0, 0, 0}, {12, 12, 1})->AddComponent<engine::UILabel>();
    auto* saved = go->AddComponent<UIInputSaved>();
    saved->playerPrefsField = "chat";
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(saved->text(), "hello");
    saved->SetText("bye");
    // Quitting is what triggers the store, so the changed text is looked up only after this
    // message.
    engine::Engine::SendAppQuit();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("chat"), "bye");
}

class UserDataReceiver : public engine::Behaviour {
public:
    int calls = 0;
    // Registered by name, so the string must match the message that UserDataCallBack sends.
    UserDataReceiver() { RegisterMessage("OnUserDataChanged", &UserDataReceiver::Changed); }
    void Changed() { ++calls; }
};

TEST_F(TextInput, UserDataCallBackTellsItsObject) {
    auto* go = engine::GameObject::Create("Data");
    auto* relay = go->AddComponent<UserDataCallBack>();
    // On the same object as the relay, because the message goes to the relay's own object.
    auto* receiver = go->AddComponent<UserDataReceiver>();
    relay->UserDataIsChanged();
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(debugLog.Errors(), 0);
}

// A plain test without a fixture, because KeyDownText only maps a key to text and needs no scene.
// Return and keypad Enter both give the line break that submits a one-line field, while A and
// Escape give an empty string.
TEST(DesktopKeyText, BackspaceReturnAndKeypadEnterType) {
    EXPECT_EQ(engine::KeyDownText(engine::KeyCode::Backspace), "\b");
    EXPECT_EQ(engine::KeyDownText(engine::KeyCode::Return), "\n");
    EXPECT_EQ(engine::KeyDownText(engine::KeyCode::KeypadEnter), "\n");
    EXPECT_EQ(engine::KeyDownText(engine::KeyCode::A), "");
    EXPECT_EQ(engine::KeyDownText(engine::KeyCode::Escape), "");
}

} // namespace
