#pragma once
// The platform's mail composer and store-review prompt drawn as the game's dialogs: two
// buttons each, Escape as the second.
#include <string>

#include "engine/Behaviour.h"

namespace content {

// Makes the game draw both from now on (again: nothing changes).
void RegisterSupportDialogs();

class SupportDialog : public engine::Behaviour {
public:
    static constexpr const char* kMailName = "MailComposerDialog";
    static constexpr const char* kReviewName = "StoreReviewDialog";

    bool mail = true;   // false: the review prompt

    SupportDialog();
    void OnFirst();
    void OnSecond();

protected:
    void OnFrame() override;
};

} // namespace content
