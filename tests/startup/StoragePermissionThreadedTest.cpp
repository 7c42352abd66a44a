// Permission answers from the platform's own thread reach the receiver once, on the main thread.
#include <thread>

#include "core/Debug.h"
#include "core/TimerUtil.h"
#include "engine/GameObject.h"
#include "platform/RuntimePermissions.h"
#include "startup/PermissionsManager.h"
#include "support/EngineFixture.h"

namespace {

using Answer = platform::RuntimePermissions::Answer;

// Receiver and platform state are static, so both are reset before and after the test. The answer
// comes from another thread, but the test reads its results only after joining it and stepping
// frames.
class StoragePermissionThreaded : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        platform::RuntimePermissions::ResetForTests();
        PermissionsManager::_callback = nullptr;
    }
    void TearDown() override {
        platform::RuntimePermissions::ResetForTests();
        PermissionsManager::_callback = nullptr;
        EngineFixture::TearDown();
        Debug::Enable = false;
    }
};

TEST_F(StoragePermissionThreaded, EachAnswerReachesTheReceiverOnceOnTheMainThread) {
    struct Case { Answer answer; bool granted; const char* logged; };
    // The third text is just the tail of its message, the part that sets it apart from a plain
    // denial.
    const Case cases[] = {
        {Answer::Grant, true, "User has granted the permission: android.permission.WRITE_EXTERNAL_STORAGE"},
        {Answer::Deny, false, "User has denied the permission: android.permission.WRITE_EXTERNAL_STORAGE"},
        {Answer::DenyDontAskAgain, false, "and does not want to be asked again"},
    };
    platform::RuntimePermissions::SetHeld(false);
    const auto mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        // Cleared per case, so that a message from the case before cannot satisfy the log check.
        log.Clear();
        platform::RuntimePermissions::ScriptAnswers({c.answer});
        int calls = 0;
        // Starts as the opposite of the expected answer, so a receiver that is never called fails
        // the comparison.
        bool got = !c.granted;
        bool onMain = false;
        // The screen waits for the answer: set on the main thread while the answer may be arriving.
        PermissionsManager::_callback = [&](bool granted) {
            ++calls;
            got = granted;
            onMain = std::this_thread::get_id() == mainThread;
        };
        auto* manager = engine::GameObject::Create("PermissionsManager")->AddComponent<PermissionsManager>();
        // This frame sends the request, the join waits for its answer, and the three frames after
        // it deliver the answer and leave room for an unwanted second call to show.
        RunFrames(1);
        platform::RuntimePermissions::JoinAnswers();
        RunFrames(3);
        EXPECT_EQ(calls, 1) << c.logged;
        EXPECT_EQ(got, c.granted) << c.logged;
        EXPECT_TRUE(onMain) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged));
        // The receiver is dropped once it has been answered. It refers to locals of this loop
        // pass, so it must not survive into the next.
        EXPECT_FALSE(PermissionsManager::_callback);
        engine::Destroy(manager->gameObject());
    }
    // The count is not reset between cases: three managers with one request each make 3.
    EXPECT_EQ(platform::RuntimePermissions::requestCount(), 3);
}

} // namespace
