#pragma once
// The property table lives with the room service; recorded sessions use the same one.
#include "platform/PropertyTable.h"
