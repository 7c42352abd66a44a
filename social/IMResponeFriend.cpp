/*
 * Keeps one contact's conversation in memory and in its message file, counts unread messages and
 * fetches the contact's profile. New messages go to the cache and are appended encrypted, one per
 * line; LoadOldMessages reads those lines back. The file name also serves as the preferences key
 * for the last write time. Questions about the newest or unread messages go through Conversation,
 * which prefers the running inbox's messages to the contact's own.
 */
#include "social/IMResponeFriend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"
#include "social/Encrypt.h"
#include "social/InboxManager.h"

namespace {

// Returns its own vector, so a caller that keeps a pointer to one of the messages must hold the
// result in a variable.
std::vector<IMMessage> Conversation(IMResponeFriend& f) {
    if (auto* inbox = InboxManager::Current()) return inbox->GetUserMessages(f.friendID.value_or(""));
    return f.LoadOldMessages();
}

// Appends text in one write; a file that does not end in a line end gets one first.
bool AppendLine(const std::string& path, const std::string& line) {
    std::string out;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A write cut off midway can leave a line without its end. Ending it first keeps the new
    // message from being glued to the fragment, so only the damaged line is lost when reading.
    if (!ec && size > 0) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size) - 1);
        char last = '\n';
        in.get(last);
        if (last != '\n') out += '\n';
    }
    out += line;
    out += '\n';
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so that it runs even after a short write; it also flushes, so a full disk
    // may show up only here.
    return std::fclose(f) == 0 && ok;
}

// The contact is taken by value: the shared pointer lives in the coroutine and keeps the contact
// alive while the request is pending.
engine::Routine ProfileLookup(std::shared_ptr<IMResponeFriend> contact,
                              std::function<void(std::shared_ptr<IMResponeFriend>)> onDone) {
    engine::WebForm form;
    form.AddField("userID", contact->friendID.value_or(""));
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "profile_info_jq.jsp", form);
    request->SetTimeout(InboxManager::HttpTimeoutSeconds);
    request->SetConnectTimeout(InboxManager::HttpTimeoutSeconds);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("getProfile info error : " + request->error());
    } else if (auto info = ReadIMRecord<ProfileInfo>(request->text())) {
        // Stored even when the reply carries an error text, so readers of pInfo should check its
        // error. A failed request leaves the earlier pInfo in place.
        contact->pInfo = std::move(info);
        if (!contact->pInfo->error.empty()) Debug::LogError("getProfile info error : " + contact->pInfo->error);
    } else {
        Debug::LogError("getProfile info error : the reply is not a profile");
    }
    // Cleared before the callback, so onDone already sees the lookup as finished.
    contact->downloadingProfile = false;
    if (onDone) onDone(contact);
}

} // namespace

std::int64_t IMResponeFriend::readTimeInLong() const {
    if (readTimeCache == -1) readTimeCache = ParseIMTime(readTime);
    return readTimeCache;
}

const IMMessage* IMResponeFriend::Newest(const std::vector<IMMessage>& msgs) {
    const IMMessage* best = nullptr;
    for (auto& m : msgs)
        if (!best || m.timeInLong() > best->timeInLong()) best = &m;
    return best;
}

std::string IMResponeFriend::lastNewMsgTime() {
    // Held in a local because Newest returns a pointer into it.
    const auto conversation = Conversation(*this);
    const IMMessage* newest = Newest(conversation);
    return newest ? newest->time.value_or("0") : "0";
}

std::string IMResponeFriend::lastWriteTime() const { return PlayerPrefsWrapper::GetString(msgsFileName(), "0"); }

void IMResponeFriend::setLastWriteTime(const std::string& time) {
    PlayerPrefsWrapper::SetString(msgsFileName(), time);
    PlayerPrefsWrapper::Save();
}

std::string IMResponeFriend::FileId(const std::string& id) {
    std::string out;
    for (char c : id) {
        if (c == ':') continue;
        // Without the cast, UTF-8 bytes above 0x7f could be negative where char is signed and
        // would be taken for control characters. As an example, "a:b/c" becomes "ab_c".
        const auto u = static_cast<unsigned char>(c);
        out += (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) ? '_' : c;
    }
    return out;
}

std::string IMResponeFriend::msgsFileName() const {
    // User 12 and friend 34 give "PM_12-34.txt".
    return "PM_" + FileId(ConfigFile::UserId()) + "-" + FileId(friendID.value_or("")) + ".txt";
}

std::string IMResponeFriend::msgsFilePath() const { return ConfigFile::PrivateMessagesSavePath() + msgsFileName(); }

bool IMResponeFriend::IsOwnMessage(const IMMessage& message) {
    // A prefix test, so the player's id with something appended, like the suffix added in
    // getProfileInfo, still counts as own.
    return message.userID && message.userID->rfind(ConfigFile::UserId(), 0) == 0;
}

int IMResponeFriend::UnReadMessageCount() {
    // Parsed afresh rather than through readTimeInLong, whose cache would miss a changed readTime.
    // With readTime 100 and messages at 90, 120 and 150, the last one the player's own, the count
    // is 1.
    const std::int64_t from = ParseIMTime(readTime);
    const std::int64_t to = ParseIMTime(lastNewMsgTime());
    int count = 0;
    for (auto& m : Conversation(*this)) {
        const auto t = m.timeInLong();
        if (t > from && t <= to && !IsOwnMessage(m)) ++count;
    }
    return count;
}

void IMResponeFriend::SaveNewMessages(const std::vector<IMMessage>& msgs) {
    messages.insert(messages.end(), msgs.begin(), msgs.end());
    const std::string path = msgsFilePath();
    bool ok = true;
    if (!std::filesystem::exists(path)) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // Writes the empty first line of the format, which LoadOldMessages skips.
        ok = f && std::fputc('\n', f) != EOF;
        if (f) ok = std::fclose(f) == 0 && ok;
    }
    // After the first failed line ok stays false and the remaining messages are not written, so
    // the file never has a gap followed by later messages.
    for (auto& m : msgs) ok = ok && AppendLine(path, Encrypt::EncryptString(m.ToJson()));
    if (!ok) Debug::LogError("Inbox : could not write the message file " + msgsFileName());
    setLastWriteTime(lastNewMsgTime());
}

const std::vector<IMMessage>& IMResponeFriend::LoadOldMessages() {
    if (messagesLoaded || !messages.empty()) return messages;
    // Set before reading, so a missing or empty file is not opened again on each call.
    messagesLoaded = true;
    std::ifstream in(msgsFilePath(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto text = Encrypt::TryDecryptString(line);
        auto message = text ? ReadIMRecord<IMMessage>(*text) : std::nullopt;
        if (!message) {
            Debug::LogException("Inbox : skipped an unreadable line of " + msgsFileName());
            continue;
        }
        messages.push_back(std::move(*message));
    }
    return messages;
}

void IMResponeFriend::RemoveLocalData() {
    messages.clear();
    PlayerPrefsWrapper::SetString(msgsFileName(), "0");
    // With an error code, remove does not throw, and a file that is already gone is fine.
    std::error_code ec;
    std::filesystem::remove(msgsFilePath(), ec);
}

void IMResponeFriend::getProfileInfo(std::function<void(std::shared_ptr<IMResponeFriend>)> onDone) {
    downloadingProfile = true;
    const std::string bundle = GameConfig::bundleIdentifier();
    // Changes the stored friendID itself, not just the request. A second call adds nothing, since
    // the id no longer equals UserId().
    if (friendID && *friendID == ConfigFile::UserId() && bundle == "com.tavrosk.helvane") *friendID += "_#$_com.tavrosk.helvane";
    // shared_from_this needs the contact to be owned by a shared_ptr; on a plain object it throws.
    engine::Routines::Start(nullptr, ProfileLookup(shared_from_this(), std::move(onDone)));
}
