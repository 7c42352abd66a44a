/*
 * Keeps the chat's word list in step with the server. Creation loads the cached list, so filtering
 * can work before any reply; start then launches Fetch, which sends the cached version and hands
 * the answer to Take. Take replaces the file, the list in memory and the stored version together,
 * and cacheUsable_ decides whether that version may be sent.
 */
#include "social/ChatFilter.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "social/Encrypt.h"

void ChatFilter::OnCreate() {
    Instance = this;
    // Must be set before LoadCache, which reads from it.
    filePath = engine::Application::persistentDataPath() + "/filter_list.txt";
    LoadCache();
}

void ChatFilter::OnStart() { StartRoutine(Fetch()); }

void ChatFilter::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void ChatFilter::LoadCache() {
    std::string stored;
    if (!engine::AtomicFile::ReadAll(filePath, stored)) return;
    const auto text = Encrypt::TryDecryptString(stored);
    const auto reply = text ? wordfilter::Read(*text) : std::nullopt;
    if (!reply) {
        Debug::LogError("chat filter: the cached list " + filePath + " is damaged, ignored");
        // The saved version no longer matches a usable list, so TimeToSend asks with "0" instead.
        cacheUsable_ = false;
        return;
    }
    filter = reply->filter_list;
}

std::string ChatFilter::TimeToSend() const {
    return cacheUsable_ ? engine::PlayerPrefs::GetString(kTimestampKey, "0") : "0";
}

bool ChatFilter::Take(const std::string& replyText) {
    const auto reply = wordfilter::Read(replyText);
    if (!reply) {
        Debug::LogError("chat filter: unreadable reply \"" + replyText.substr(0, 200) + "\"");
        return false;
    }
    // The server has nothing newer: the list, file and version stay, and this counts as success.
    if (!reply->is_new) return true;
    // The file is written first. If that fails, the old list and old version still belong
    // together; saving the version first could claim a list that was never stored.
    if (!engine::AtomicFile::Write(filePath, Encrypt::EncryptString(replyText))) return false;
    filter = reply->filter_list;
    cacheUsable_ = true;
    engine::PlayerPrefs::SetString(kTimestampKey, reply->update_time);
    return true;
}

engine::Routine ChatFilter::Fetch() {
    const std::string url = ConfigFile::REVIEW_SERVER_URL() + "get_word_filter.jsp";
    for (;;) {
        engine::WebForm form;
        form.AddField("time", TimeToSend());
        auto request = RequestManager::Get(url, form);
        request->Send();
        while (!request->isDone()) co_await engine::NextFrame();
        if (request->error().empty()) {
            // The loop ends even if Take refuses the reply; only a request error leads to another
            // try.
            Take(request->text());
            fetchEnded_ = true;
            co_return;
        }
        Debug::LogError(request->error() + " , url = " + url);
        co_await engine::WaitForSeconds(repeat_interval);
    }
}
