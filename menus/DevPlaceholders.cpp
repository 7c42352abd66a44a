/*
 * Logs a fixed line for each call; Chatting registers its two handlers by name and ignores the
 * object they are sent.
 */
#include "menus/DevPlaceholders.h"

#include "core/Debug.h"

void TestClass::TestFunc() { Debug::Log("TestFunc"); }

Chatting::Chatting() {
    RegisterMessage("StartChatting", &Chatting::StartChatting);
    RegisterMessage("CloseChatting", &Chatting::CloseChatting);
}

void Chatting::StartChatting(engine::GameObject*) { Debug::Log("StartChatting"); }
void Chatting::CloseChatting(engine::GameObject*) { Debug::Log("CloseChatting"); }
