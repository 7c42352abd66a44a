/*
 * Shows a countdown number in a label that starts hidden and appears with the first count.
 */
#include "multiplayer/ServerCountStart.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "ui/UILabelDynamic.h"

void ServerCountStart::OnCreate() { instance = this; }

void ServerCountStart::OnStart() { Hide(); }

void ServerCountStart::OnDestroyed() {
    // Another object may have taken over the shared reference since, so it is cleared only while
    // it still points here.
    if (instance.get() == this) instance = nullptr;
}

void ServerCountStart::Count(std::int32_t count) {
    Counter = count;
    Show();
    if (UILabelDynamic* l = label.get()) {
        l->SetTextKey(std::to_string(count));
        l->SetColor(count < 6 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    }
}

void ServerCountStart::Show() { SetShown(true); }
void ServerCountStart::Hide() { SetShown(false); }

void ServerCountStart::SetShown(bool shown) {
    if (engine::UILabel* t = titleLabel.get()) t->SetEnabled(shown);
    if (UILabelDynamic* l = label.get()) l->SetEnabled(shown);
}
