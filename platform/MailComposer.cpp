/*
 * Holds one mail at a time. Compose fills it, marks it open and calls the presenter if there is
 * one; Send closes it and writes it as a text file to the outbox folder, and Cancel just closes
 * it. The mail stays readable through Last until the next Compose or a reset.
 */
#include "platform/MailComposer.h"

#include <string>
#include <filesystem>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/WallClock.h"

namespace platform {
namespace {

struct ComposerState {
    bool open = false;
    MailComposer::Mail mail;
    std::string savedPath;
    int sentThisSecond = 0;   // mails sent in the same millisecond
    // Holds milliseconds; -1 matches no real time, so the first mail starts its count at 0.
    long long lastSecond = -1;
    std::function<void()> presenter;
};

ComposerState& S() {
    static ComposerState s;
    return s;
}

// "outbox/<epoch ms>-<n>.mail": the time sent, and a count for mails of the same millisecond.
std::string OutboxPath() {
    ComposerState& s = S();
    const long long now = static_cast<long long>(engine::WallClock::EpochMilliseconds());
    // Two mails sent at 5000 become "5000-0.mail" and "5000-1.mail"; without the count the second
    // would overwrite the first.
    s.sentThisSecond = now == s.lastSecond ? s.sentThisSecond + 1 : 0;
    s.lastSecond = now;
    return engine::Application::persistentDataPath() + "/outbox/" + std::to_string(now) + "-" +
           std::to_string(s.sentThisSecond) + ".mail";
}

} // namespace

void MailComposer::Compose(const std::string& recipient, const std::string& subject, const std::string& body, bool html) {
    ComposerState& s = S();
    s.mail = Mail{recipient, subject, body, html};
    s.open = true;
    // Called last, so the presenter finds the new mail in place and IsOpen true.
    if (s.presenter) s.presenter();
}

bool MailComposer::IsOpen() { return S().open; }
const MailComposer::Mail& MailComposer::Last() { return S().mail; }
std::string MailComposer::LastSavedPath() { return S().savedPath; }

void MailComposer::Send() {
    ComposerState& s = S();
    if (!s.open) return;
    s.open = false;
    const std::string path = OutboxPath();
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string text = "To: " + s.mail.recipient + "\nSubject: " + s.mail.subject + "\n\n" + s.mail.body;
    if (ec || !engine::AtomicFile::Write(path, text)) {
        Debug::LogWarning("mail not saved: " + path);
        return;
    }
    // Reached only after a successful write, so a failed one leaves the previous path standing.
    s.savedPath = path;
}

void MailComposer::Cancel() { S().open = false; }

void MailComposer::SetPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }

void MailComposer::ResetForTests() {
    // Taken out and put back, so a presenter set once keeps working after a reset.
    auto presenter = std::move(S().presenter);
    S() = ComposerState{};
    S().presenter = std::move(presenter);
}

} // namespace platform
