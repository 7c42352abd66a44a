#include "startup/CrashLog.h"

#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "platform/CrashReporting.h"

void CrashLog::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
    platform::CrashReporting::Initialize(ConfigFile::HalvoriProjectId, GameConfig::bundleVersion(), "");
}
