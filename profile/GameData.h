#pragma once
// The player profile of one user id: totals, fuel, experience and level, the profile file,
// and the event journal with its writer thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/Event.h"
#include "profile/GameDataTotals.h"
#include "profile/ProfileFile.h"

class ActionV0;
class RelayGUIInput;
class JournalFile;
class SessionV0;

class GameData : public GameDataTotals {
public:
    // The value an event passes: an int, a float or nothing, by event.
    using EventData = std::variant<std::monostate, int, float>;
    using OnEventHandler = std::function<void(GameData* self, EventData data)>;
    using ProfileEvent = engine::Event<GameData*, EventData>;

    // Master switch of the recorders, the record queue and the upload.
    static std::atomic<bool> Enable;

    // The signed-in player's profile, created and loaded on first use.
    static GameData* Current();
    static GameData* Get(const std::string& guid);
    // The signed-in player's profile when it was made already, else none.
    static GameData* Loaded();
    // At quit: stops every profile's writer thread and closes its journal.
    static void DestroyAll();
    // Forgets every profile (destroying each first); for a fresh start in tests.
    static void ClearProfiles();
    static void initTypes();

    // Opens the journal (guid + ".data") and starts the writer thread.
    explicit GameData(std::string guid);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& Guid() const { return guid_; }

    // The profile file (user id + ".profile"), named after the user id of the moment.
    void Load();
    void SaveProfile();
    std::string ProfilePath() const;
    std::string JournalPath() const;

    // Stops the writer thread (records still queued are not written) and closes the journal.
    void Destroy();

    // A public field by name; any other name logs an error and yields the integer 0.
    ProfileFieldValue GetFieldValue(const std::string& name) const;

    // --- journal
    // Queued when Enable is set; dropped otherwise.
    void AddAction(std::unique_ptr<ActionV0> act);
    // Queued whatever Enable says.
    void ForceAddAction(std::unique_ptr<ActionV0> act);
    bool LockWriting() const { return lockWriting_.load(); }
    void SetLockWriting(bool value);
    std::size_t QueuedActions() const;
    bool HasJournal() const;
    // Idle passes of the writer thread so far (each one follows a look at the queue).
    int WriterPasses() const { return writerPasses_.load(); }

    // The upload's side of the hand-over: it sets Uploading, waits while Writing, then
    // FlushAndClose; onSuccess / onFailed reopen the journal and clear Uploading.
    void FlushAndClose();
    void onSuccess();
    void onFailed();

    std::atomic<bool> Writing{false};     // the writer thread is writing one record
    std::atomic<bool> Uploading{false};   // an upload holds the journal
    std::atomic<double> FileSize{0};      // journal length when last opened or read
    std::atomic<double> TotalWrittenSize{0};
    std::atomic<int> TotalActionsWritten{0};
    double TotalUploaded = 0;
    bool loaded = false;

    // --- session-time state, never stored (the recorders' own)
    std::unique_ptr<SessionV0> currentSession;   // the open session, none outside one
    float nosOnTime = 0;        // engine clock when the last nitro began
    float jumpOnTime = 0;       // engine clock when the last jump began
    float duneTimeStart = -1;   // engine clock at the start of the timed challenges; -1 when not started
    float raceTimeStart = -1;
    float race2TimeStart = -1;
    RelayGUIInput* rInput = nullptr;   // the live input relay, none outside a driving scene

    // Nitro recorders: a unit used up, nitro switched on, switched off.
    static void NosUsed();
    static void NosOn();
    static void NosOff();
    // The texts of the records still queued, oldest first.
    std::vector<std::string> QueuedTexts() const;

    // --- fuel, experience and level
    bool hasFuel() const;
    void addFuel(float value);
    void chargeFuelByWaitingTime();
    void addXP(int count);
    // The level shown (integer part of Level) and the bar's whole percentage (fraction x 100, truncated).
    static int ShownLevel(float level);
    static int ShownLevelPercent(float level);

    ProfileEvent OnAddXP;
    ProfileEvent OnAddCoins;
    ProfileEvent OnAddGems;
    ProfileEvent OnFuelChanged;
    ProfileEvent OnLevelChanged;
    ProfileEvent OnPostGameDataReturn;

    // Pause before the next try of a record whose writing failed (failures >= 1).
    static std::chrono::milliseconds WriteRetryDelay(int failures);

private:
    void OpenJournal();
    void DoWriting();
    // One pass over the queue; returns the failures in a row of the head record (0 when written).
    int DrainQueue(int failures);
    void IdleFlush();
    void Enqueue(std::unique_ptr<ActionV0> act);

    std::string guid_;
    std::atomic<bool> lockWriting_{false};
    std::atomic<bool> stopThread_{false};
    std::atomic<int> writerPasses_{0};

    mutable std::mutex queueMutex_;   // the queue's own lock
    std::deque<std::unique_ptr<ActionV0>> actionsToWrite_;

    // Held while a record goes into the file and while the upload takes the file out or puts
    // a new one in; never together with the queue's lock.
    mutable std::mutex journalMutex_;
    std::unique_ptr<JournalFile> writer_;

    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::thread workerThread_;
};
