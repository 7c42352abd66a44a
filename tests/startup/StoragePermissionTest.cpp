// The storage permission on the desktop (held) and without a waiting receiver.
#include "core/Debug.h"
#include "core/TimerUtil.h"
#include "engine/GameObject.h"
#include "platform/RuntimePermissions.h"
#include "startup/PermissionsManager.h"
#include "support/EngineFixture.h"

namespace {

// The platform's scripted permission and the static receiver both outlive a test, so they are
// cleared on either side of it.
class StoragePermission : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tests read the answers from the log, so debug output is on for their duration.
        Debug::Enable = true;
        platform::RuntimePermissions::ResetForTests();
        PermissionsManager::_callback = nullptr;
    }
    void TearDown() override {
        platform::RuntimePermissions::ResetForTests();
        // The receivers set here capture local variables by reference, so none may remain after
        // the test body ends.
        PermissionsManager::_callback = nullptr;
        EngineFixture::TearDown();
        Debug::Enable = false;
    }
};

TEST_F(StoragePermission, AHeldPermissionSeesNoRequest) {
    bool called = false;
    PermissionsManager::_callback = [&](bool) { called = true; };
    engine::GameObject::Create("PermissionsManager")->AddComponent<PermissionsManager>();
    RunFrames(3);
    // Without this check the negative ones below would also pass if the manager had never run.
    EXPECT_TRUE(TimerUtil::instance);   // the manager started
    EXPECT_EQ(platform::RuntimePermissions::requestCount(), 0);
    EXPECT_FALSE(called);
    EXPECT_FALSE(log.Contains("User has"));
}

TEST_F(StoragePermission, WithoutAReceiverTheAnswerIsOnlyLogged) {
    // The refusal and its answer are scripted before the manager exists, so that its first frame
    // already finds them.
    platform::RuntimePermissions::SetHeld(false);
    platform::RuntimePermissions::ScriptAnswers({platform::RuntimePermissions::Answer::DenyDontAskAgain});
    engine::GameObject::Create("PermissionsManager")->AddComponent<PermissionsManager>();
    RunFrames(1);
    // Joining makes sure that the answer has arrived; the two frames after it give the main thread
    // time to handle it.
    platform::RuntimePermissions::JoinAnswers();
    RunFrames(2);
    EXPECT_EQ(platform::RuntimePermissions::requestCount(), 1);
    EXPECT_TRUE(log.Contains("User has denied the permission: android.permission.WRITE_EXTERNAL_STORAGE and does not want to be asked again"));
    // A receiver set later is not called by the old answer.
    bool called = false;
    PermissionsManager::_callback = [&](bool) { called = true; };
    RunFrames(2);
    EXPECT_FALSE(called);
}

} // namespace
