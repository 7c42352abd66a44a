/*
 * Holds one activity, one vibrator and a request count in shared state, handing out the activity
 * on Android alone and counting service requests under unknown names too.
 */
#include "platform/AndroidVibration.h"

#include "engine/Application.h"

namespace platform {
namespace {

struct State {
    AndroidActivity activity;
    std::shared_ptr<AndroidVibrator> vibrator = std::make_shared<AndroidVibrator>();
    int requests = 0;
};

State& S() {
    static State state;
    return state;
}

} // namespace

AndroidActivity* AndroidActivity::current() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return nullptr;
    return &S().activity;
}

std::shared_ptr<AndroidVibrator> AndroidActivity::getSystemService(const std::string& name) {
    ++S().requests;
    if (name == "vibrator") return S().vibrator;
    return nullptr;
}

const std::shared_ptr<AndroidVibrator>& AndroidActivity::deviceVibrator() { return S().vibrator; }
int AndroidActivity::serviceRequests() { return S().requests; }

void AndroidActivity::ResetForTests() {
    // A new object rather than a cleared one: a pointer fetched earlier keeps the old vibrator and
    // its recorded calls.
    S().vibrator = std::make_shared<AndroidVibrator>();
    S().requests = 0;
}

} // namespace platform
