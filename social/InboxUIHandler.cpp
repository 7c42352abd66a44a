#include "social/InboxUIHandler.h"

bool InboxUIHandler::isVisible = false;
engine::Ref<InboxUIHandler> InboxUIHandler::instance_;

InboxUIHandler* InboxUIHandler::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<InboxUIHandler>();
    return instance_.get();
}

void InboxUIHandler::OnBack() {
    ++onBackCalls;
    isVisible = false;
}

void InboxUIHandler::OnClose() {
    ++onCloseCalls;
    isVisible = false;
}

void InboxUIHandler::OnCreate() { instance_ = this; }

void InboxUIHandler::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}
