#pragma once
// The race's effects item button: an item button with nothing of its own.
#include "ui/ProgressButton.h"

class EffectsButton : public ProgressButton {};
