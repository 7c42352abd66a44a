/*
 * Carries key and value pairs to a server through a memory queue and a journal file, and brings
 * stored pairs back into the local preferences. Set only queues; WriterLoop, on its own thread,
 * moves pairs into the journal; the upload routine sends the journal's content and empties it once
 * accepted. queueMutex guards the queue and writerMutex the journal, while the uploading and
 * Writing flags let thread and routine wait for each other. The download routine works apart from
 * these and hands its reply to Apply. OnStart sets all of it going, and Destroy has to stop the
 * routines before it joins the thread.
 */
#include "paint/ServerPrefs.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>

#include "core/BinaryIO.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "garage/CarInformations.h"
#include "paint/TextureProjector.h"
#include "platform/GamesPlatform.h"
#include "replay/ObjectActions.h"
#include "startup/QualityManager.h"

namespace {

using ordered = nlohmann::ordered_json;

constexpr auto kAfterPair = std::chrono::milliseconds(10);
constexpr auto kIdle = std::chrono::milliseconds(100);
// Apply also appends this to a car id to build the garage car's key.
const std::string kSuffix = "_projector";

// Ends the upload cycle however its frame ends, a stopped routine included.
struct UploadingFlag {
    UploadingFlag() { ServerPrefs::uploading = true; }
    ~UploadingFlag() { ServerPrefs::uploading = false; }
    UploadingFlag(const UploadingFlag&) = delete;
    UploadingFlag& operator=(const UploadingFlag&) = delete;
};

// The fields both requests share; upload adds "data" to them.
engine::WebForm StoreForm() {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("token", ConfigFile::UserToken());
    form.AddField("version", 0);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("store", "Decals");
    return form;
}

bool ReadyToTalk() { return platform::GamesPlatform::IsSignedIn(); }

// The error text of a reply object: Error, else error; "" when both are absent or empty.
bool ErrorOf(const ordered& j, std::string& error) {
    for (const char* key : {"Error", "error"}) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) continue;
        // Anything but text or null counts as an error, even 0 or false, and is reported as its
        // JSON text.
        if (!it->is_string()) {
            error = it->dump();
            return true;
        }
        if (!it->get<std::string>().empty()) {
            error = it->get<std::string>();
            return true;
        }
    }
    return false;
}

} // namespace

void ServerPrefsObj::Write(BinaryWriter& writer) const {
    writer.WriteString(Key);
    writer.WriteString(Value);
}

// Takes only the queue lock, so a caller does not wait for a running request, which holds
// writerMutex. Repeated keys are all queued; DataField later lets the last one win.
void ServerPrefs::Set(const std::string& key, const std::string& value) {
    Debug::Log("ServerPrefs.Set( " + key + ", " + value + " ) ");
    std::lock_guard lock(queueMutex);
    toWrite.push_back({key, value});
}

void ServerPrefs::Upload() {
    // One upload routine at most: its cycles hold the writer lock across a request, and a
    // second routine on the same thread would wait on that lock for good.
    if (uploading || !Instance || Instance->uploadRoutine_.IsRunning()) return;
    Instance->uploadRoutine_ = Instance->StartRoutine(Instance->upload());
}

void ServerPrefs::Download() {
    if (Instance) Instance->StartRoutine("download");
}

std::size_t ServerPrefs::Queued() {
    std::lock_guard lock(queueMutex);
    return toWrite.size();
}

void ServerPrefs::ResetForTests() {
    std::lock_guard lock(queueMutex);
    toWrite.clear();
    uploading = false;
    Instance = nullptr;
}

// The key must be longer than the suffix: "car1_projector" (14 characters against 10) passes, a
// bare "_projector" does not.
bool ServerPrefs::IsBackedUpKey(const std::string& key) {
    return key.size() > kSuffix.size() && key.compare(key.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

std::string ServerPrefs::DataField(const std::vector<ServerPrefsPair>& pairs) {
    ordered data = ordered::object();
    // Assigning to an existing key keeps its place: a=1, b=2, a=3 gives {"a":"3","b":"2"}.
    for (const auto& pair : pairs) data[pair.Key] = pair.Value;
    // Invalid UTF-8 is replaced by U+FFFD; the default handler would throw here.
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ServerPrefs::SaveAccepted(const std::string& replyText, std::string& why) {
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    const auto j = ordered::parse(replyText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the reply is not a JSON object";
        return false;
    }
    return !ErrorOf(j, why);
}

std::optional<ServerPrefs::ServerPrefsReply> ServerPrefs::ReadReply(const std::string& replyText, std::string& why) {
    const auto j = ordered::parse(replyText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "the reply is not a JSON object";
        return std::nullopt;
    }
    ServerPrefsReply reply;
    // An error text does not make the result empty: the reply comes back with Error filled, so the
    // caller has to check both the optional and Error.
    ErrorOf(j, reply.Error);
    auto data = j.find("Data");
    // A reply without Data is valid and simply holds no pairs.
    if (data == j.end() || data->is_null()) return reply;
    if (!data->is_object()) {
        why = "Data is not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : data->items()) {
        if (!value.is_string()) {
            Debug::LogWarning("ServerPrefs : " + key + " is not a text, left out");
            continue;
        }
        reply.Data.emplace_back(key, value.get<std::string>());
    }
    return reply;
}

void ServerPrefs::OnCreate() {
    if (Instance && Instance.get() != this) {
        // OnStart and OnDestroyed return early on this flag, so the extra copy starts no thread
        // and leaves the first store's Instance alone.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    RegisterRoutine("download", &ServerPrefs::download);
}

void ServerPrefs::OnStart() {
    if (duplicate_) return;
    // The thread may run before the journal is open; until then WriteHead reports the pair as not
    // written and it stays queued.
    workerThread = std::thread([this] { WriterLoop(); });
    const std::string path = ServerPrefsJournal::PathFor(engine::Application::persistentDataPath(), ConfigFile::UserId());
    std::string error;
    auto journal = ServerPrefsJournal::Open(path, error);
    // After a failed open, file stays null: pairs wait in memory and upload cycles find nothing to
    // send.
    if (!journal) Debug::LogError("ServerPrefs : cannot open the journal: " + error);
    {
        std::lock_guard lock(writerMutex);
        file = std::move(journal);
    }
    Upload();
    Download();
}

void ServerPrefs::OnDestroyed() {
    if (duplicate_) return;
    Destroy();
    if (Instance.get() == this) Instance = nullptr;
}

void ServerPrefs::Destroy() {
    // The upload's hold on the writer lock ends with its routine.
    StopAllRoutines();
    // WriterLoop tests this flag in both loops, so join waits for the append or sleep in progress.
    // Had a suspended upload kept writerMutex, WriteHead would block and join would never return.
    stopThread = true;
    if (workerThread.joinable()) workerThread.join();
    std::lock_guard lock(writerMutex);
    file.reset();
}

bool ServerPrefs::WriteHead(const ServerPrefsObj& pair, bool& written) {
    std::lock_guard lock(writerMutex);
    // Raised once the lock is held and lowered by WriterLoop, after it has dealt with the result;
    // upload waits for that before a cycle.
    Writing = true;
    written = false;
    if (!file) return true;
    std::string error;
    if (!file->Append({pair.Key, pair.Value}, error)) {
        Debug::LogError("ServerPrefs : writing " + pair.Key + " failed: " + error);
        return false;
    }
    written = true;
    Debug::Log("ServerPrefsObj is written " + pair.Key + " , " + pair.Value);
    return true;
}

// Copies the front pair, appends it without holding the queue lock, and pops it only after a
// successful write. A failed append therefore leaves the pair at the front, to be tried again
// after 10 ms, and the order of Set calls is kept in the journal.
void ServerPrefs::WriterLoop() {
    try {
        while (!stopThread) {
            // uploading only spares a pointless wait: if it rises just after this test, WriteHead
            // still blocks on writerMutex until the cycle ends.
            while (!stopThread && !uploading) {
                ServerPrefsObj head;
                {
                    std::lock_guard lock(queueMutex);
                    if (toWrite.empty()) break;
                    head = toWrite.front();
                }
                bool written = false;
                const bool ok = WriteHead(head, written);
                if (ok && !written) {   // the journal is not open yet
                    Writing = false;
                    std::this_thread::sleep_for(kIdle);
                    continue;
                }
                if (ok) {
                    std::lock_guard lock(queueMutex);
                    toWrite.pop_front();
                }
                Writing = false;
                std::this_thread::sleep_for(kAfterPair);
            }
            std::this_thread::sleep_for(kIdle);
        }
    } catch (const std::exception& e) {
        // An exception ends this thread, so Writing is cleared here; left set, it would keep
        // upload waiting forever.
        Writing = false;
        Debug::LogException(e);
    }
}

engine::Routine ServerPrefs::upload() {
    for (;;) {
        while (!ConfigFile::HasProperId()) co_await engine::WaitForSeconds(3.0f);
        co_await engine::WaitUntil([] { return ReadyToTalk(); });
        co_await engine::WaitUntil([] { return !ConfigFile::UserToken().empty(); });
        co_await engine::WaitUntil([this] { return !Writing; });
        {
            // Declared before the lock, so the writer stops taking pairs first, and on leaving the
            // block the lock is released before the flag drops.
            UploadingFlag cycle;
            // Held across the request's frames; released however this frame ends.
            std::unique_lock lock(writerMutex);
            std::vector<ServerPrefsPair> pairs;
            std::string error;
            // A failed read leaves pairs empty, so no request goes out and the journal is kept for
            // the next cycle.
            if (file && file->Length() > 0 && !file->ReadAll(pairs, error))
                Debug::LogError("ServerPrefs : cannot read the journal: " + error);
            if (!pairs.empty()) {
                const std::string data = DataField(pairs);
                Debug::Log("Uploading " + data + " userId :" + ConfigFile::UserId());
                engine::WebForm form = StoreForm();
                form.AddField("data", data);
                auto request = RequestManager::Get(ConfigFile::STORE_SERVER() + "save.jsp", form);
                co_await request->Send();
                std::string why = request->error();
                // why starts as the transport error; the reply is examined only when there was
                // none.
                if (why.empty() && SaveAccepted(request->text(), why)) {
                    // The lock has been held since ReadAll, so nothing was appended meanwhile and
                    // the cut removes only pairs that were sent. After a refusal the journal stays
                    // whole and is sent again in a later cycle.
                    if (!file->Truncate(error)) Debug::LogError("ServerPrefs : cannot empty the journal: " + error);
                    else Debug::Log("Upload declas succeed");
                } else {
                    Debug::Log("Upload failed..." + why);
                }
            }
        }
        // Lock and flag are already released here, which gives the writer thread its turn between
        // cycles.
        co_await engine::WaitForSeconds(1.0f);
    }
}

engine::Routine ServerPrefs::download() {
    std::string downloadedFor;
    for (;;) {
        while (!ConfigFile::HasProperId()) co_await engine::WaitForSeconds(3.0f);
        co_await engine::WaitUntil([] { return ReadyToTalk(); });
        co_await engine::WaitUntil([] { return !ConfigFile::UserToken().empty(); });
        // Noted before the request, so a change of player during it is noticed by the polling
        // below.
        downloadedFor = ConfigFile::UserId();
        Debug::Log("Downloading decals userID :" + downloadedFor);
        auto request = RequestManager::Get(ConfigFile::STORE_SERVER() + "get.jsp", StoreForm());
        co_await request->Send();
        if (!request->error().empty()) {
            Debug::LogError("Download decals failed..." + request->error());
            co_await engine::WaitForSeconds(5.0f);
            // A failed attempt is replaced by a new routine after 5 seconds, and this one ends.
            StartRoutine("download");
            co_return;
        }
        Debug::Log("download decals succeed " + request->text());
        std::string why;
        auto reply = ReadReply(request->text(), why);
        if (!reply || !reply->Error.empty()) {
            Debug::LogError("ServerPrefs Error " + (reply ? reply->Error : why));
            co_await engine::WaitForSeconds(5.0f);
            StartRoutine("download");
            co_return;
        }
        engine::PlayerPrefs::SetInt("ServerPrefs", 1);
        Apply(*reply);
        // Checks the player id every 5 seconds; a different id leads back to the top for another
        // download.
        for (;;) {
            co_await engine::WaitForSeconds(5.0f);
            if (ConfigFile::UserId() != downloadedFor) break;
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void ServerPrefs::Apply(const ServerPrefsReply& reply) {
    const std::string carId = CarInformations::garageCarId.value_or("");
    // Car id "car7" gives "car7_projector"; an absent or empty id falls back to the default car.
    const std::string garageKey = (carId.empty() ? std::string(CreateCarAction::defaultCar) : carId) + kSuffix;
    for (const auto& [key, value] : reply.Data) {
        if (!IsBackedUpKey(key)) {
            Debug::LogWarning("ServerPrefs : " + key + " is not a customisation, left out");
            continue;
        }
        // A local value wins: the server only fills in keys that are missing or empty here.
        if (!PlayerPrefsWrapper::GetString(key).empty()) continue;
        PlayerPrefsWrapper::SetString(key, value);
        if (!CarInformations::garageCar || key != garageKey) continue;
        // Device quality 99 passes 1.0 to the projector, 98 passes 0.5.
        if (auto* projector = CarInformations::garageCar->GetComponentInChildren<TextureProjector>(true))
            projector->Set(value, QualityManager::DeviceQuality() >= 99 ? 1.0f : 0.5f);
    }
}
