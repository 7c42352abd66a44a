/*
 * Carries a journal's replay uploads and likes through three steps around one database
 * transaction: Prepare writes files, Fold writes rows, Finish deletes whichever files lost their
 * use. The steps share the lists of uploads, likes and replaced names, so they must run in that
 * order. The lists point into the journal's records, which must stay alive until Fold is done. An
 * object destroyed without Finish counts as a failed transaction.
 */
#include "tools/devserver/ReplayUploads.h"

#include <filesystem>
#include <random>
#include <span>
#include <system_error>

#include "core/Crc32.h"
#include "engine/AtomicFile.h"
#include "profile/JournalAppRecords.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

const std::string kKeyMark = "_#$_";

// Writes 64 random bits as 16 hex digits, lowest four bits first, so a value ending in 0x1f starts
// "fav_f1".
std::string NewName() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::uint64_t value = random();
    std::string name = "fav_";
    for (int i = 0; i < 16; ++i, value >>= 4) name += digits[value & 15u];
    return name + ".dat";
}

} // namespace

ReplayJournalFold::ReplayJournalFold(const StateStore& files, std::string user, std::string bundle, std::string userName)
    : files_(files), user_(std::move(user)), bundle_(std::move(bundle)), userName_(std::move(userName)) {}

// Covers an early return or an exception between Prepare and Finish, which would otherwise leave
// the new files behind with no row naming them.
ReplayJournalFold::~ReplayJournalFold() {
    if (!finished_) Finish(false);
}

// User "42" with bundle "b" gives "42_#$_b"; passing that key in again returns it unchanged,
// whatever the bundle.
std::string ReplayJournalFold::PlayerKey(const std::string& user, const std::string& bundle) {
    return user.find(kKeyMark) == std::string::npos ? user + kKeyMark + bundle : user;
}

void ReplayJournalFold::Remove(const std::string& name) const {
    std::error_code error;
    std::filesystem::remove(files_.PathOf(kFolder + name), error);
    // Removing a file that does not exist sets no error, so cleaning up after a write that left
    // nothing logs nothing.
    if (error) Log("cannot remove replay file " + name + ": " + error.message());
}

// Checks the upload before touching the disk, then writes both files or leaves neither. False
// skips this upload alone.
bool ReplayJournalFold::Take(const UploadReplayV0& upload, Upload& out) {
    const std::string what = "favourite replay of " + user_ + " (crc " + std::to_string(upload.crc) + ")";
    if (upload.file.empty()) return Log(what + " refused: empty file"), false;
    if (upload.file.size() >= kMaxFileBytes)
        return Log(what + " refused: " + std::to_string(upload.file.size()) + " bytes"), false;
    if (upload.thumbnail.size() > kMaxThumbnailBytes)
        return Log(what + " refused: thumbnail of " + std::to_string(upload.thumbnail.size()) + " bytes"), false;
    // The checksum is compared as a signed 32-bit number, as the record carries it: 0xFFFFFFFF
    // must arrive as -1.
    const auto crc = static_cast<std::int32_t>(Crc32::Compute(std::span<const std::uint8_t>(upload.file)));
    if (crc != upload.crc) return Log(what + " refused: the bytes' crc is " + std::to_string(crc)), false;
    std::error_code error;
    // The error is not looked at here, because a missing folder shows up as a failed write below.
    std::filesystem::create_directories(files_.PathOf(kFolder), error);
    out.record = &upload;
    out.file = NewName();
    out.thumbnail = out.file + "_thumb.jpg";
    if (!engine::AtomicFile::Write(files_.PathOf(kFolder + out.file), std::span<const std::uint8_t>(upload.file))) {
        Log(what + " not stored: cannot write its file");
        Remove(out.file);
        return false;
    }
    if (!engine::AtomicFile::Write(files_.PathOf(kFolder + out.thumbnail), std::span<const std::uint8_t>(upload.thumbnail))) {
        Log(what + " not stored: cannot write its thumbnail");
        Remove(out.file);
        Remove(out.thumbnail);
        return false;
    }
    return true;
}

void ReplayJournalFold::Prepare(const std::vector<std::unique_ptr<ActionV0>>& records) {
    for (const auto& record : records) {
        if (const auto* upload = dynamic_cast<const UploadReplayV0*>(record.get())) {
            Upload taken;
            if (Take(*upload, taken)) uploads_.push_back(std::move(taken));
        } else if (const auto* like = dynamic_cast<const LikeReplayV0*>(record.get())) {
            likes_.push_back(like);
        }
    }
}

bool ReplayJournalFold::Fold(Database& db) {
    // Starts the list afresh, so a repeated Fold does not carry over names from an earlier
    // attempt.
    replaced_.clear();
    const std::string player = PlayerKey(user_, bundle_);
    for (const Upload& upload : uploads_) {
        const UploadReplayV0& r = *upload.record;
        // With two uploads in one journal the second finds the first one's row here, so the first
        // one's new files also go after the commit.
        if (auto old = FindFavourite(db, player)) {
            replaced_.push_back(old->file);
            replaced_.push_back(old->thumbnail);
            // The old index row must go before the new one is put: with an unchanged crc both
            // share a key, and the reverse order would delete the new row.
            if (!RemoveSharedReplay(db, player, std::to_string(old->crc))) return false;
        }
        FavouriteReplay favourite;
        favourite.player = player;
        favourite.userId = user_;
        favourite.crc = r.crc;
        favourite.file = upload.file;
        favourite.thumbnail = upload.thumbnail;
        favourite.replayName = r.replayName;
        favourite.arenaName = r.arenaName;
        favourite.mode = r.mode;
        favourite.date = r.date;
        favourite.period = r.period;
        favourite.fileSize = static_cast<long long>(r.file.size());
        favourite.userName = userName_;
        if (!PutFavourite(db, favourite) || !PutSharedReplay(db, player, std::to_string(r.crc), upload.file)) return false;
    }
    // Likes come after the uploads, so a like of a favourite from this same journal finds its row.
    for (const LikeReplayV0* like : likes_)
        if (!AddReplayLike(db, PlayerKey(like->id, like->bundle), like->crc, user_)) return false;
    return true;
}

// The first call decides; later ones, the destructor's included, do nothing. Without a commit the
// replaced files stay, since the old rows still name them.
void ReplayJournalFold::Finish(bool committed) {
    if (finished_) return;
    finished_ = true;
    if (committed) {
        for (const std::string& name : replaced_) Remove(name);
        return;
    }
    for (const Upload& upload : uploads_) {
        Remove(upload.file);
        Remove(upload.thumbnail);
    }
}

} // namespace devserver
