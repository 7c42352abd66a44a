/*
 * Runs a dialog's optional life time and receives the button and input notifications, which have
 * no effect here beyond a log line for inputs.
 */
#include "ui/Message.h"

#include <string>

#include "core/Debug.h"
#include "engine/Time.h"
#include "ui/MessageButton.h"
#include "ui/MessageCaption.h"
#include "ui/MessageIcon.h"
#include "ui/MessageInput.h"

Message::Message() {
    RegisterMessage("OnButtonClicked", &Message::OnButtonClicked);
    RegisterMessage("OnInputChanged", &Message::OnInputChanged);
}

void Message::OnButtonClicked(int) {}

void Message::OnInputChanged(int index) { Debug::Log(std::to_string(index)); }

void Message::OnFrame() {
    // Exactly -1 means no limit. Once destruction is pending the countdown stops, so Destroy isn't
    // requested again while the object waits to go.
    if (TimeToDelete == -1.0f || gameObject()->destroyPending()) return;
    TimeToDelete -= engine::Time::deltaTime();
    if (TimeToDelete < 0.0f) engine::Destroy(gameObject());
}

void Message::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Captions);
    map.Remap(Buttons);
    map.Remap(Inputs);
    map.Remap(Icons);
}
