#include "race_view/cameras/SpectatorGui.h"

bool SpectatorGui::shouldFollow = false;
