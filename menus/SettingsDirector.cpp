#include "menus/Settings.h"

float Settings::DirectorTimeScale = 1.0f;
