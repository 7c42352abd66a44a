#pragma once
// The server-side copy of the player's car customisations. Set queues a preference key and
// value; a writer thread appends each pair to a journal file; a routine uploads the whole
// journal to "save.jsp" and empties it once the server accepts it; another downloads the
// player's stored pairs from "get.jsp" once per player id and fills in every customisation
// missing locally, repainting the garage car when its own arrives. One store lives for the
// whole run; a second copy destroys itself.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "paint/ServerPrefsJournal.h"

class BinaryWriter;

struct ServerPrefsObj {
    std::string Key;
    std::string Value;
    void Write(BinaryWriter& writer) const;
};

class ServerPrefs : public engine::Behaviour {
public:
    struct ServerPrefsReply {
        std::string Error;
        std::vector<std::pair<std::string, std::string>> Data;   // in the reply's order
    };

    static inline engine::Ref<ServerPrefs> Instance;
    // True while an upload cycle runs.
    static inline std::atomic<bool> uploading{false};
    // Set by the writer thread while it handles a queued pair.
    std::atomic<bool> Writing{false};

    static void Set(const std::string& key, const std::string& value);
    // Starts the upload routine unless it already runs.
    static void Upload();
    static void Download();
    // Stops the writer thread and closes the journal.
    void Destroy();

    // Only keys of customisations ("_projector") are taken from the server.
    static bool IsBackedUpKey(const std::string& key);
    // The "data" field: each key once, in order of first occurrence, with its last value.
    static std::string DataField(const std::vector<ServerPrefsPair>& pairs);
    // "save.jsp": accepted when the reply is a JSON object whose Error (or error) is empty or
    // absent; otherwise why holds the reason.
    static bool SaveAccepted(const std::string& replyText, std::string& why);
    // "get.jsp": none (why set) when the reply is not a JSON object of that form.
    static std::optional<ServerPrefsReply> ReadReply(const std::string& replyText, std::string& why);

    static std::size_t Queued();
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine upload();
    engine::Routine download();
    void WriterLoop();
    // False (logged) when the pair could not be written; true also when the journal is not open yet.
    bool WriteHead(const ServerPrefsObj& pair, bool& written);
    void Apply(const ServerPrefsReply& reply);

    static inline std::mutex queueMutex;
    static inline std::deque<ServerPrefsObj> toWrite;

    std::thread workerThread;
    std::atomic<bool> stopThread{false};
    std::mutex writerMutex;            // guards file
    std::unique_ptr<ServerPrefsJournal> file;
    engine::RoutineHandle uploadRoutine_;   // runs for the store's life once started
    bool duplicate_ = false;
};
