/*
 * Builds a bench stage with debug logging switched off first, then adds the club manager before
 * the screen template is instantiated, and steps the engine once over both.
 */
#include "common/ClubScreenStage.h"

#include "core/Debug.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "social/DriftClubManager.h"

namespace bench_common {
namespace {

StageOptions Quiet() {
    Debug::Enable = false;
    return {};
}

} // namespace

ClubScreenStage::ClubScreenStage(const std::string& screenTemplate) : stage_(Quiet()) {
    manager = engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
    screen = engine::Instantiate(engine::Resources::LoadTemplate(screenTemplate));
    engine::Engine::Step();
}

} // namespace bench_common
