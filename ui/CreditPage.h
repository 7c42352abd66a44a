#pragma once
// The about and credits pages hide the garage's top menu ("topButtons") while they are open;
// the menu shows again when the last of them closes.
#include "engine/Behaviour.h"

namespace TopMenu {
inline constexpr const char* kName = "topButtons";
// Enables or disables the colliders (except on advert buttons), pictures, labels, sprites and
// mesh renderers under the top menu.
void Show(bool shown);
}

class CreditPage : public engine::Behaviour {
public:
    static inline bool DoShow = true;   // the top menu may be shown again

protected:
    void OnStart() override;
    void OnDestroyed() override;
};

class PlayersCreditPage : public engine::Behaviour {
protected:
    void OnStart() override;
    void OnDestroyed() override;
};
