/*
 * Answers permission requests from a scripted queue, each on a thread of its own. Request takes
 * the next answer under the mutex, and the new thread calls the matching callback without holding
 * it, so a callback may call back into the class. An answer leaves the held flag alone; only
 * SetHeld and ResetForTests change it.
 */
#include "platform/RuntimePermissions.h"

#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    bool held = true;
    std::deque<RuntimePermissions::Answer> answers;
    int requests = 0;
    // Finished threads stay here too, until JoinAnswers takes them.
    std::vector<std::thread> threads;
};

State& S() {
    static State* state = new State();   // answer threads may outlive static destruction order
    return *state;
}

} // namespace

bool RuntimePermissions::HasPermission(const std::string&) {
    std::lock_guard lock(S().mutex);
    return S().held;
}

void RuntimePermissions::Request(const std::string& permission, Callbacks callbacks) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.requests;
    Answer answer = Answer::Grant;
    if (!s.answers.empty()) {
        answer = s.answers.front();
        s.answers.pop_front();
    }
    s.threads.emplace_back([permission, callbacks = std::move(callbacks), answer] {
        const auto& call = answer == Answer::Grant  ? callbacks.granted
                           : answer == Answer::Deny ? callbacks.denied
                                                    : callbacks.deniedDontAskAgain;
        if (call) call(permission);
    });
}

void RuntimePermissions::SetHeld(bool held) {
    std::lock_guard lock(S().mutex);
    S().held = held;
}

void RuntimePermissions::ScriptAnswers(std::vector<Answer> answers) {
    std::lock_guard lock(S().mutex);
    S().answers.assign(answers.begin(), answers.end());
}

int RuntimePermissions::requestCount() {
    std::lock_guard lock(S().mutex);
    return S().requests;
}

void RuntimePermissions::JoinAnswers() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(S().mutex);
        // Swapped out so that the joins run unlocked; a callback waiting for the mutex could
        // otherwise never finish.
        threads.swap(S().threads);
    }
    for (auto& t : threads) t.join();
}

void RuntimePermissions::ResetForTests() {
    // Joined before the reset, and before the lock that JoinAnswers itself takes.
    JoinAnswers();
    std::lock_guard lock(S().mutex);
    S().held = true;
    S().answers.clear();
    S().requests = 0;
}

} // namespace platform
