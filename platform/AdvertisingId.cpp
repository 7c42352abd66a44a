/*
 * Answers identifier requests from a queue that a frame hook empties, so the callback does not run
 * inside Request. The script, the queue and the hook sit in one shared state; the identifier
 * itself lives in a file and is made again when that file is missing or malformed.
 */
#include "platform/AdvertisingId.h"

#include <random>
#include <vector>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

struct State {
    AdvertisingId::Script script;
    std::vector<std::function<void()>> due;
    FrameHook hook;
};

State& S() {
    static State state;
    return state;
}

void RunDue() {
    // Taken out before the calls, so an answer that makes a new request adds to a fresh queue and
    // leaves this loop's vector alone.
    auto due = std::move(S().due);
    S().due.clear();
    for (auto& answer : due) answer();
}

void Later(std::function<void()> answer) {
    State& s = S();
    s.hook.Ensure(&RunDue);
    s.due.push_back(std::move(answer));
}

std::string NewGuid() {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        // i counts digits, not characters: dashes before digits 8, 12, 16 and 20 land at positions
        // 8, 13, 18 and 23, where LooksLikeGuid expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        out += hex[random() % 16];
    }
    return out;
}

bool LooksLikeGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : std::string("0123456789abcdef").find(text[i]) == std::string::npos) return false;
    }
    return true;
}

} // namespace

std::string AdvertisingId::InstallationId() {
    const std::string path = engine::Application::persistentDataPath() + "/advertising_id.txt";
    std::string stored;
    if (engine::AtomicFile::ReadAll(path, stored) && LooksLikeGuid(stored)) return stored;
    const std::string made = NewGuid();
    engine::AtomicFile::Write(path, made);
    return made;
}

bool AdvertisingId::Request(Callback callback) {
    const Script script = S().script;
    if (script.refuse || !callback) return false;
    // The script is copied in, so a later SetScript does not alter answers already queued.
    Later([callback = std::move(callback), script] {
        callback(script.emptyId ? "" : InstallationId(), !script.limitTracking, script.error);
    });
    return true;
}

void AdvertisingId::SetScript(const Script& script) { S().script = script; }

void AdvertisingId::ResetForTests() {
    S().script = Script{};
    S().due.clear();
}

} // namespace platform
