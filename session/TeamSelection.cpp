#include "session/TeamSelection.h"

engine::Ref<TeamSelection> TeamSelection::Instance;

void TeamSelection::OnCreate() { Instance = this; }
