#pragma once
// The level scenery's components by type name, for lookups such as the walking figure's
// excluded types and the dialog picker's "DialogSystemComponent".
#include "engine/Behaviour.h"

// The marker a character carries when it can be picked for a dialog.
class DialogSystemComponent : public engine::Behaviour {};

// Registers the scenery's types with engine::ComponentTypes (repeatable).
void RegisterSceneryComponentTypes();
