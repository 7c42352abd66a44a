#pragma once
// The dialog catalogue as data: per method, the template it is made from, what fills its
// captions and inputs, how each button is wired and how it differs from the common recipe.
// The dialog builder reads it, and so does the content that authors the templates.
#include <string>
#include <vector>

enum class DialogKind { Modal, Indicator };

enum class ButtonSend {
    Message,          // `action` to the sender
    MessageWithValue, // `action` to the sender with the fixed `value`
    ToDialog,         // `action` to the dialog's own object
    ArgumentMessage,  // the text argument `source` names the message sent to the sender
    ArgumentIfSet,    // as ArgumentMessage, but an empty name keeps the template's wiring
    SystemAction,     // the callback argument `source`, without receiver
    TemplateMessage,  // the sender receives the message the template names (`action`)
};

struct ButtonWire {
    int button = 0;
    ButtonSend send = ButtonSend::Message;
    std::string action;
    std::string value;
    int source = -1;
};

// Part `part` shows the text argument `argument`.
struct TextFill {
    int part = 0;
    int argument = 0;
};

struct InputEdit {
    int input = 0;
    std::string action;     // sent to the sender on every edit
};

enum class ExtraSlot { None, ProfileReloaded, DailyReward };
enum class TemplateInput { None, Plain, Masked };

struct DialogRow {
    std::string method;
    std::string resource;                // the full resource name; empty: from `resourceArgument`
    DialogKind kind = DialogKind::Modal;
    std::vector<TextFill> captions;
    std::vector<TextFill> inputs;
    std::vector<InputEdit> edits;
    std::vector<ButtonWire> buttons;
    bool keepsIndicator = false;         // the open waiting indicator stays
    bool keepsDialog = false;            // the open modal dialog stays
    bool notLastMsg = false;             // not remembered as the modal dialog
    ExtraSlot extraSlot = ExtraSlot::None;
    bool onlyExistingButtons = false;    // buttons the template lacks are left out silently
    int hideConfirmUnless = -1;          // button 0 hidden while this text argument is empty
    bool lifeTime = false;               // TimeToDelete from the call
    int resourceArgument = -1;           // "Messages/" + this text argument
    TemplateInput templateInput = TemplateInput::None;
    std::string component;               // the component the template carries and the method returns
    bool imageChild = false;             // the template has a picture child "image"
    bool friendCheckbox = false;         // the template has a checkbox for friend requests
};

const std::vector<DialogRow>& DialogTable();
// Null when no row has that method.
const DialogRow* FindDialogRow(const std::string& method);
