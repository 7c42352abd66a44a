/*
 * Keeps one sign-in state for the whole process and answers requests through a queue that a frame
 * hook drains. Authenticate and ReportProgress put a closure in the queue; RunDue runs it later,
 * and for a sign-in Answer applies the script, records the player and calls the caller back. A
 * held authentication stays out of the queue until Release moves it there. Progress reports gather
 * in the same state, and the achievements box reads them back with one row per id. The state has
 * no lock, so calls belong on the main thread.
 */
#include "platform/GamesPlatform.h"

#include <algorithm>
#include <random>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/Value.h"
#include "platform/FrameHook.h"

namespace platform {
namespace {

struct State {
    GamesPlatform::Configuration configuration;
    bool configured = false;
    engine::Ref<engine::GameObject> reporter;
    GamesPlatform::Script script;
    bool signedIn = false;
    std::string playerId;
    std::string userName;
    // Callback of an authentication waiting under script.hold. There is room for one, so a newer
    // held call takes its place.
    std::function<void(bool)> held;
    int authenticateCount = 0;
    // Reports in call order, repeats included; AchievementProgress reduces them to the latest per
    // id.
    std::vector<std::pair<std::string, double>> progress;
    std::vector<std::function<void()>> due;   // answered on the next frame
    FrameHook hook;
    bool achievementsShown = false;
};

State& S() {
    static State state;
    return state;
}

// Takes the whole queue out before running it, so an answer that calls Later adds to a fresh queue
// and waits for the next run, and the loop never walks a vector that is growing.
void RunDue() {
    auto due = std::move(S().due);
    S().due.clear();
    for (auto& answer : due) answer();
}

// Asks for the hook on each call, because a reset replaces the state and the hook with it, and
// without a hook nothing drains the queue.
void Later(std::function<void()> answer) {
    State& s = S();
    s.hook.Ensure(&RunDue);
    s.due.push_back(std::move(answer));
}

// Draws the achievements screen while it is shown; kept across scene loads.
class AchievementsBox : public engine::Behaviour {
public:
    static constexpr float kWidth = 460.0f;
    static constexpr float kRow = 26.0f;

    void OnImmediateGui() override {
        if (!GamesPlatform::IsAchievementsUIShown()) return;
        const auto rows = GamesPlatform::AchievementProgress();
        // Fixed parts take 110 and each achievement one row, with one row kept for the empty text:
        // three achievements give 110 + 3 * 26 = 188.
        const float h = 110.0f + kRow * static_cast<float>(rows.empty() ? 1 : rows.size());
        const float x = (static_cast<float>(engine::Screen::width()) - kWidth) / 2.0f;
        const float y = (static_cast<float>(engine::Screen::height()) - h) / 2.0f;
        engine::GUI::Box(engine::Rect(x, y, kWidth, h), engine::GUIContent("Achievements"));
        float rowY = y + 36.0f;
        if (rows.empty()) engine::GUI::Label(engine::Rect(x + 16.0f, rowY, kWidth - 32.0f, kRow), engine::GUIContent("No progress yet"));
        for (const auto& [id, progress] : rows) {
            engine::GUI::Label(engine::Rect(x + 16.0f, rowY, kWidth - 120.0f, kRow), engine::GUIContent(id));
            // The cast drops the fraction, so 99.9 shows as "99 %".
            engine::GUI::Label(engine::Rect(x + kWidth - 100.0f, rowY, 84.0f, kRow),
                               engine::GUIContent(std::to_string(static_cast<int>(progress)) + " %"));
            rowY += kRow;
        }
        if (engine::GUI::Button(engine::Rect(x + kWidth - 156.0f, y + h - 46.0f, 140.0f, 32.0f), engine::GUIContent("Close")))
            GamesPlatform::CloseAchievementsUI();
    }
};

// Lives outside State, so ResetForTests has to empty it separately.
engine::Ref<AchievementsBox>& Box() {
    static engine::Ref<AchievementsBox> box;
    return box;
}

std::string RandomHex(int digits) {
    static std::random_device device;
    static std::mt19937_64 random(device());
    static const char* hex = "0123456789abcdef";
    std::string out;
    // 16 divides the generator's 64-bit range evenly, so the remainder favours no digit.
    for (int i = 0; i < digits; ++i) out += hex[random() % 16];
    return out;
}

std::string DigitsOnly(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// Turns a hoped-for success into a failure when the script refuses. The script is read here and
// not in Authenticate, so a SetScript made before the queue runs still counts. The state is
// written before done is called, so the callback can already read IsSignedIn and PlayerId. A
// refusal leaves an earlier sign-in as it was.
void Answer(bool success, const std::function<void(bool)>& done) {
    State& s = S();
    const GamesPlatform::Script& script = s.script;
    if (success && script.refuse) success = false;
    if (success) {
        s.signedIn = true;
        s.playerId = script.id.empty() ? GamesPlatform::LocalPlayerId() : script.id;
        s.userName = script.name;
        Debug::Log("GamesPlatform : signed in " + s.playerId);
        if (!script.email.empty() && s.reporter)
            s.reporter->SendMessage("onPlayGamesEmail", script.email, engine::SendMessageOptions::DontRequireReceiver);
    } else {
        Debug::Log("GamesPlatform : sign-in refused");
    }
    if (done) done(success);
}

} // namespace

void GamesPlatform::Configure(const Configuration& configuration, engine::GameObject* reporter) {
    S().configuration = configuration;
    S().configured = true;
    S().reporter = reporter;
}

bool GamesPlatform::IsConfigured() { return S().configured; }
GamesPlatform::Configuration GamesPlatform::configuration() { return S().configuration; }

void GamesPlatform::Authenticate(std::function<void(bool)> done) {
    State& s = S();
    ++s.authenticateCount;
    // The attempt is already counted, but nothing is queued while the script holds it.
    if (s.script.hold) {
        s.held = std::move(done);
        return;
    }
    Later([done = std::move(done)] { Answer(true, done); });
}

void GamesPlatform::Release() {
    State& s = S();
    if (!s.held) return;
    auto done = std::move(s.held);
    // A moved-from std::function may still hold something, so it is emptied by hand; a second
    // Release then finds nothing to answer.
    s.held = nullptr;
    Later([done = std::move(done)] { Answer(true, done); });
}

bool GamesPlatform::IsSignedIn() { return S().signedIn; }
std::string GamesPlatform::PlayerId() { return S().signedIn ? S().playerId : ""; }
std::string GamesPlatform::UserName() { return S().signedIn ? S().userName : ""; }

std::string GamesPlatform::GetServerAuthCode() {
    if (!S().signedIn || S().script.noAuthCode) return "";
    return "4/" + RandomHex(32);
}

void GamesPlatform::SignOut() {
    State& s = S();
    s.signedIn = false;
    s.playerId.clear();
    s.userName.clear();
}

void GamesPlatform::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
    S().progress.emplace_back(id, progress);
    // Success is fixed at the time of the call: signing in or out before the answer runs does not
    // change it.
    const bool success = S().signedIn;
    Later([done = std::move(done), success] {
        if (done) done(success);
    });
}

// Prefers the stored id, reduced to its digits so that a trailing line break does no harm. A
// missing file, or one without digits, leads to a new id of 18 digits, which is written for the
// next call.
std::string GamesPlatform::LocalPlayerId() {
    const std::string path = engine::Application::persistentDataPath() + "/gamesPlatformPlayer.txt";
    std::string stored;
    if (engine::AtomicFile::ReadAll(path, stored)) {
        stored = DigitsOnly(stored);
        if (!stored.empty()) return "g" + stored;
    }
    std::string id;
    // Each hex character becomes a decimal digit through its character code: '0' is 48 and gives
    // 8, 'a' is 97 and gives 7.
    for (char c : RandomHex(18)) id += static_cast<char>('0' + (c % 10));
    if (id[0] == '0') id[0] = '1';
    engine::AtomicFile::Write(path, id);
    return "g" + id;
}

namespace {
// Kept apart from State, so the screen set here outlives ResetForTests.
std::function<void()>& AchievementsScreen() {
    static std::function<void()> open;
    return open;
}
} // namespace

void GamesPlatform::SetAchievementsScreen(std::function<void()> open) { AchievementsScreen() = std::move(open); }

void GamesPlatform::ShowAchievementsUI() {
    // Set before the screen is called, so that the screen already finds IsAchievementsUIShown
    // true. The plain box is built once; later shows only need this flag, which it checks on each
    // draw.
    S().achievementsShown = true;
    if (AchievementsScreen()) {
        AchievementsScreen()();
        return;
    }
    if (!Box()) {
        auto* object = engine::GameObject::Create("AchievementsUI");
        engine::DontDestroyOnLoad(object);
        Box() = object->AddComponent<AchievementsBox>();
    }
}

bool GamesPlatform::IsAchievementsUIShown() { return S().achievementsShown; }

void GamesPlatform::CloseAchievementsUI() { S().achievementsShown = false; }

// Walks the reports in order, adding a row at the first report of an id and overwriting it
// afterwards: a 10, b 5, a 40 gives a 40, b 5.
std::vector<std::pair<std::string, double>> GamesPlatform::AchievementProgress() {
    std::vector<std::pair<std::string, double>> rows;
    for (const auto& entry : S().progress) {
        const std::string& id = entry.first;
        auto it = std::find_if(rows.begin(), rows.end(), [&id](const auto& row) { return row.first == id; });
        if (it == rows.end()) rows.emplace_back(id, entry.second);
        else it->second = entry.second;
    }
    return rows;
}

void GamesPlatform::SetScript(const Script& script) { S().script = script; }
int GamesPlatform::authenticateCount() { return S().authenticateCount; }
const std::vector<std::pair<std::string, double>>& GamesPlatform::reportedProgress() { return S().progress; }

// The script's refusal still applies. The call is not counted as an authentication and leaves a
// held one waiting.
void GamesPlatform::SignInNow() { Answer(true, nullptr); }

void GamesPlatform::ResetForTests() {
    State& s = S();
    // Answers still in the queue are dropped without running, and the script returns to its
    // defaults.
    s = State{};
    Box() = nullptr;
}

} // namespace platform
