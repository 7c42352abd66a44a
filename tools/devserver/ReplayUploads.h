#pragma once
// The favourite replays and likes a journal carries, folded by "PostGameData": the upload's
// files are written under "replays/" (names of the stand-in's own) before the journal's
// transaction, indexed inside it, and removed again when it fails; the favourite a newer
// upload replaces loses its files once the transaction is committed. Refused uploads (empty,
// 1,025 KB or more, a thumbnail over 256 KiB, a crc that is not the bytes') are logged and
// skipped; the rest of the journal still counts.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ActionV0;
class UploadReplayV0;
class LikeReplayV0;

namespace devserver {

class Database;
class StateStore;

class ReplayJournalFold {
public:
    static constexpr std::size_t kMaxFileBytes = 1025u * 1024u;   // refused from this size on
    static constexpr std::size_t kMaxThumbnailBytes = 256u * 1024u;
    static constexpr const char* kFolder = "replays/";

    ReplayJournalFold(const StateStore& files, std::string user, std::string bundle, std::string userName);
    ~ReplayJournalFold();
    ReplayJournalFold(const ReplayJournalFold&) = delete;
    ReplayJournalFold& operator=(const ReplayJournalFold&) = delete;

    // Before the transaction: writes the files of each upload taken.
    void Prepare(const std::vector<std::unique_ptr<ActionV0>>& records);
    // Inside it: the favourites and likes.
    bool Fold(Database& db);
    // After it: committed, the replaced favourites' files go; else the files written here.
    void Finish(bool committed);

    // The shared replays' key of a player: user + "_#$_" + bundle (an id holding it already stays).
    static std::string PlayerKey(const std::string& user, const std::string& bundle);

private:
    struct Upload {
        const UploadReplayV0* record = nullptr;
        std::string file, thumbnail;
    };
    bool Take(const UploadReplayV0& upload, Upload& out);
    void Remove(const std::string& name) const;

    const StateStore& files_;
    std::string user_, bundle_, userName_;
    std::vector<Upload> uploads_;
    std::vector<const LikeReplayV0*> likes_;
    std::vector<std::string> replaced_;   // names of files that go after the commit
    bool finished_ = false;
};

} // namespace devserver
