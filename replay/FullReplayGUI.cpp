#include "replay/FullReplayGUI.h"

engine::Ref<FullReplayGUI> FullReplayGUI::Instance;
