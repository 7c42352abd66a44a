/*
 * Writes a number to a label as its text key and keeps the shared list that a label joins at start
 * and leaves when destroyed.
 */
#include "world/NosLabel.h"

#include <algorithm>
#include <string>

#include "ui/UILabelDynamic.h"

void NosLabel::OnStart() {
    ld = GetComponent<UILabelDynamic>();
    all.emplace_back(this);
}

void NosLabel::OnDestroyed() {
    std::erase_if(all, [this](const engine::Ref<NosLabel>& r) { return !r || r.get() == this; });
}

void NosLabel::Set(int value) {
    if (UILabelDynamic* label = ld.get()) label->SetTextKey(std::to_string(value));
}
