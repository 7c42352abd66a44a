#pragma once
// The level scenery's components by type name, for lookups such as the walking figure's
// excluded types and the dialog picker's "DialogSystemComponent".
#include "engine/Behaviour.h"

// The marker a character carries when it can be picked for a dialog.
class DialogSystemComponent : public engine::Behaviour {};

// Whether a tap at the screen point lands on the interface (a button over the world).
bool TapOnInterface(float x, float y);

// Registers the scenery's types with engine::ComponentTypes (repeatable).
void RegisterSceneryComponentTypes();
