// The profile's journal: the record queue, the writer thread and the upload's hand-over.
#include <algorithm>

#include "core/Debug.h"
#include "profile/ActionV0.h"
#include "profile/GameData.h"
#include "profile/JournalFile.h"
#include "profile/JournalTypes.h"

using namespace std::chrono_literals;

namespace {
constexpr auto kIdlePause = 100ms;
constexpr auto kLongestRetryPause = 5000ms;
} // namespace

std::chrono::milliseconds GameData::WriteRetryDelay(int failures) {
    auto delay = kIdlePause;
    for (int i = 1; i < failures && delay < kLongestRetryPause; ++i) delay *= 2;
    return std::min<std::chrono::milliseconds>(delay, kLongestRetryPause);
}

void GameData::OpenJournal() {
    const std::string path = JournalPath();
    std::string error;
    std::unique_ptr<JournalFile> file = JournalFile::Open(path, error);
    if (!file) {
        Debug::LogException("GameData : " + error);
        return;
    }
    FileSize = static_cast<double>(file->Length());
    std::lock_guard journal(journalMutex_);
    writer_ = std::move(file);
}

bool GameData::HasJournal() const {
    std::lock_guard journal(journalMutex_);
    return writer_ != nullptr;
}

void GameData::Destroy() {
    stopThread_ = true;
    {
        std::lock_guard lock(sleepMutex_);
        wake_.notify_all();
    }
    {
        std::lock_guard journal(journalMutex_);
        if (writer_) writer_->Close();
        writer_.reset();
    }
    if (workerThread_.joinable() && workerThread_.get_id() != std::this_thread::get_id()) workerThread_.join();
}

void GameData::AddAction(std::unique_ptr<ActionV0> act) {
    if (!Enable) return;
    Enqueue(std::move(act));
}

void GameData::ForceAddAction(std::unique_ptr<ActionV0> act) { Enqueue(std::move(act)); }

void GameData::Enqueue(std::unique_ptr<ActionV0> act) {
    if (!act) return;
    std::lock_guard lock(queueMutex_);
    actionsToWrite_.push_back(std::move(act));
    ++actionsQueued_;
}

std::size_t GameData::QueuedActions() const {
    std::lock_guard lock(queueMutex_);
    return actionsToWrite_.size();
}

void GameData::SetLockWriting(bool value) {
    if (lockWriting_.exchange(value) == value || value) return;
    std::lock_guard lock(sleepMutex_);
    wake_.notify_all();   // held-back records go out now rather than at the next poll
}

void GameData::FlushAndClose() {
    std::unique_ptr<JournalFile> file;
    {
        std::lock_guard journal(journalMutex_);
        file = std::move(writer_);   // absent from here on
    }
    if (!file) return;
    std::string error;
    if (!file->Flush(error)) Debug::LogException("GameData : " + error);
    file->Close();
}

void GameData::onSuccess() {
    // The new journal is in place before Uploading clears, so the writer never finds the
    // upload over and the journal still absent.
    OpenJournal();
    Uploading = false;
}

void GameData::onFailed() {
    OpenJournal();
    Uploading = false;
}

void GameData::DoWriting() {
    try {
        initTypes();
        int failures = 0;
        while (!stopThread_) {
            failures = DrainQueue(failures);
            IdleFlush();
            writerPasses_.fetch_add(1);
            // A record that cannot be written waits longer each time instead of spinning.
            const auto pause = failures > 0 ? WriteRetryDelay(failures) : kIdlePause;
            std::unique_lock lock(sleepMutex_);
            wake_.wait_for(lock, pause, [this] { return stopThread_.load(); });
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

int GameData::DrainQueue(int failures) {
    while (!stopThread_ && !Uploading && !lockWriting_) {
        ActionV0* head = nullptr;
        {
            std::lock_guard lock(queueMutex_);
            if (actionsToWrite_.empty()) return 0;
            head = actionsToWrite_.front().get();   // only this thread removes records
        }
        // The whole entry is built first and goes to the file in one append.
        std::vector<std::uint8_t> entry;
        if (!JournalTypes::Encode(*head, entry)) {   // logs "Type <name> Not found"
            std::lock_guard lock(queueMutex_);
            actionsToWrite_.pop_front();
            continue;
        }
        std::string error;
        bool written = false;
        {
            std::lock_guard journal(journalMutex_);
            Writing = true;
            // Tested again under the journal's lock: an upload that started meanwhile has the
            // journal, and it cannot close it while this record is being written.
            if (Uploading || !writer_) {
                Writing = false;
                return failures;
            }
            written = writer_->Append(entry.data(), entry.size(), error);
            Writing = false;
        }
        if (!written) {
            Debug::LogException("GameData : " + error);
            return failures + 1;   // the record stays first in the queue
        }
        failures = 0;
        const int size = head->GetBytesSize();
        {
            std::lock_guard lock(queueMutex_);
            actionsToWrite_.pop_front();
        }
        TotalActionsWritten.fetch_add(1);
        TotalWrittenSize.store(TotalWrittenSize.load() + size + 2);
    }
    return failures;
}

void GameData::IdleFlush() {
    std::lock_guard journal(journalMutex_);
    if (!writer_ || Uploading) return;
    std::string error;
    if (!writer_->Flush(error)) Debug::LogException("GameData : " + error);
}
