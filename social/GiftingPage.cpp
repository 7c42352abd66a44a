#include "social/GiftingPage.h"

engine::Ref<GiftingPage> GiftingPage::instance_;

GiftingPage* GiftingPage::Instance() { return instance_.get(); }

void GiftingPage::ReceiveItems(const GiftRequest& request) { receivedItems.push_back(request); }

void GiftingPage::OnCreate() { instance_ = this; }

void GiftingPage::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}
