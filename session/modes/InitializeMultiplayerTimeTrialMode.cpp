#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

engine::Ref<InitializeMultiplayerTimeTrialMode> InitializeMultiplayerTimeTrialMode::instance;
