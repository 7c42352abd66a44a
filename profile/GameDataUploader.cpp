/*
 * Carries one upload from waiting for its fields to removing its own holder object. Run takes the
 * journal, posts it with the profile's form and sorts the answer into Succeeded or Failed, which
 * both end in Finish. The profile's Uploading and Writing flags keep the upload and the journal
 * writer apart.
 */
#include "profile/GameDataUploader.h"

#include <filesystem>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "profile/GameData.h"
#include "profile/GameDataForm.h"
#include "profile/JournalFile.h"
#include "profile/PostGameDataReturn.h"
#include "social/FacebookManager.h"

namespace {
constexpr int kJournalVersion = 20;
}

void GameDataUploader::OnStart() { StartRoutine(Run()); }

// Results come back through the references. They stay valid because Run awaits this routine, and
// its locals live on in its suspended frame.
engine::Routine GameDataUploader::TakeJournal(bool& readable, std::string& bytes) {
    while (Profile->Uploading) co_await engine::WaitForSeconds(1.0f);
    // Set before the wait for Writing; in the other order the writer could start again before the
    // file is closed.
    Profile->Uploading = true;   // the writer leaves the queue alone from here on
    while (Profile->Writing) co_await engine::WaitForSeconds(0.1f);
    Profile->FlushAndClose();
    std::string error;
    readable = JournalFile::ReadAll(Profile->JournalPath(), bytes, error);
    if (!readable) {
        Debug::LogException("GameDataUploader : " + error);
        co_return;
    }
    Profile->FileSize = static_cast<double>(bytes.size());
}

engine::Routine GameDataUploader::Run() {
    co_await engine::WaitForSeconds(0.2f);   // the creator fills in the profile and handlers
    if (!Profile) {
        Debug::LogError("GameDataUploader : no profile");
        engine::Destroy(gameObject());
        co_return;
    }
    bool readable = false;
    std::string bytes;
    co_await TakeJournal(readable, bytes);
    if (!readable) {
        Finish(OnFailed);   // nothing posted, nothing saved; the journal stays whole
        co_return;
    }
    if (bytes.empty()) Debug::Log("Uploading empty data");
    // Taken now because the bytes are moved into the form next, and Succeeded still needs their
    // count.
    const std::size_t sent = bytes.size();
    engine::WebForm form = GameDataForm::Build(*Profile, kJournalVersion);
    if (!bytes.empty()) form.AddBinaryData("actions", std::move(bytes));
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "PostGameData", form);
    request->SetTimeout(RequestTimeout);
    co_await request->Send();

    // Failed returns void, so co_return runs it and ends the routine in one statement.
    if (!request->error().empty()) co_return Failed("GameDataUploader : upload failed: " + request->error());
    const auto reply = ReadPostGameDataReturn(request->text());
    if (!reply) co_return Failed("GameDataUploader : the answer cannot be read");
    if (!reply->Error.empty()) {
        Debug::LogError(" postReply.Error ============ " + reply->Error);
        co_return Failed("GameDataUploader : the server refused the journal; it is kept");
    }
    Succeeded(*reply, sent);
}

void GameDataUploader::Succeeded(const PostGameDataReturn& reply, std::size_t bytesSent) {
    // Only an accepted journal is deleted; a refused or lost one goes again next time.
    std::error_code ec;
    // With an error code the call does not throw, and a file that does not exist is not an error.
    std::filesystem::remove(Profile->JournalPath(), ec);
    if (ec) Debug::LogException("GameDataUploader : cannot delete the journal: " + ec.message());
    Debug::Log("Upload data succeed");
    // Comes before Finish, so success handlers already see the server's totals.
    Profile->SetData(reply);
    if (bytesSent > 0) Profile->TotalUploaded += static_cast<double>(bytesSent);
    Finish(OnSucceed);
    Debug::Log("Uploading Data Succeed");
    FacebookManager::PostScoreAfterUpload();
}

void GameDataUploader::Failed(const std::string& why) {
    Debug::LogException(why);
    // Copied so that saving needs no member of this object after Finish has called Destroy on the
    // holder.
    GameData* profile = Profile;
    Finish(OnFailed);
    profile->SaveProfile();
}

void GameDataUploader::Finish(const std::vector<std::function<void()>>& handlers) {
    for (const auto& handler : handlers) {
        // One try per handler: a std::exception from one stops neither the others nor the removal
        // of the holder.
        try {
            if (handler) handler();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    engine::Destroy(gameObject());
}
