/*
 * Keeps one GameData per user id, creates it on first request and reads its profile file before
 * handing it out. Current adds a shortcut that skips making the id while its inputs are unchanged.
 * Each profile with an open journal runs its own writer thread, so teardown goes through Destroy.
 * The record queue is shared between threads and is read here only under queueMutex_.
 */
#include "profile/GameData.h"

#include <cmath>
#include <filesystem>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/SafeFileName.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "profile/ActionV0.h"
#include "profile/JournalFile.h"
#include "profile/JournalTypes.h"
#include "profile/ProfileClock.h"
#include "profile/ProfileServices.h"
#include "profile/SessionV0.h"

std::atomic<bool> GameData::Enable{true};

namespace {

// Profiles of this run by user id; main thread only.
std::map<std::string, std::unique_ptr<GameData>>& Profiles() {
    static std::map<std::string, std::unique_ptr<GameData>> profiles;
    return profiles;
}

// The last current profile and the revision of the id's inputs it was found under.
struct LastProfile {
    GameData* profile = nullptr;
    // 0 means the id cannot be tracked by revision, so Current makes it again each time.
    std::uint64_t revision = 0;
};

LastProfile& LastCurrentProfile() {
    static LastProfile last;
    return last;
}

// The profile, read from its files on first use.
GameData* LoadedProfile(GameData* profile) {
    if (!profile->loaded) {
        profile->Load();
        // Set even when Load could not read the file, so a missing profile is not tried again on
        // each access.
        profile->loaded = true;
    }
    return profile;
}

std::uint64_t CurrentIdRevision() { return ProfileServices::UsesDefaultUserId() ? ConfigFile::UserIdRevision() : 0; }

std::string InDataFolder(const std::string& name) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / name).string();
}

} // namespace

GameData* GameData::Current() {
    // Nothing the id is made from changed: the same profile, without making the id again.
    LastProfile& last = LastCurrentProfile();
    if (last.profile) {
        const std::uint64_t revision = CurrentIdRevision();
        // If the profile was found under revision 7 and it is still 7, it is returned at once; at
        // 8 the id is made again and looked up.
        if (revision != 0 && revision == last.revision) return LoadedProfile(last.profile);
    }
    GameData* profile = Get(ProfileServices::UserId());
    last = {profile, CurrentIdRevision()};
    return profile;
}

GameData* GameData::Get(const std::string& guid) {
    auto& profiles = Profiles();
    auto it = profiles.find(guid);
    // The map owns the profiles through unique_ptr, so pointers handed out stay valid as others
    // are added, until ClearProfiles.
    if (it == profiles.end()) it = profiles.emplace(guid, std::make_unique<GameData>(guid)).first;
    return LoadedProfile(it->second.get());
}

void GameData::DestroyAll() {
    for (auto& [id, profile] : Profiles()) profile->Destroy();
}

void GameData::ClearProfiles() {
    DestroyAll();
    // The remembered pointer must go along with the map, or Current could return a deleted
    // profile.
    LastCurrentProfile() = {};
    Profiles().clear();
}

void GameData::initTypes() { JournalTypes::initTypes(); }

GameData::GameData(std::string guid) : guid_(std::move(guid)) {
    OpenJournal();
    if (!HasJournal()) return;
    Fuel = kNewProfileFuel;
    LastSyncTime = ProfileClock::LocalNowOle();
    // Started last, because DoWriting runs on this object at once and needs the journal and fields
    // in place. Without a journal there is no thread.
    workerThread_ = std::thread([this] { DoWriting(); });
}

// A std::thread still joinable at its destruction ends the program, so the thread must be stopped
// first. After ClearProfiles this is a second Destroy, which therefore has to tolerate repeated
// calls.
GameData::~GameData() { Destroy(); }

std::string GameData::ProfilePath() const { return InDataFolder(SafeFileName(guid_) + ".profile"); }

std::string GameData::JournalPath() const { return InDataFolder(SafeFileName(guid_) + ".data"); }

void GameData::Load() {
    const std::string path = ProfilePath();
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(path, bytes)) {
        Debug::LogException("GameData : cannot open the profile file " + path);
        return;
    }
    // Remembered before Read overwrites it, so that a stored NaN or infinity can be replaced by
    // the starting fuel.
    const float newFuel = Fuel;
    if (!ProfileFile::Read(bytes.data(), bytes.size(), *this))
        Debug::LogError("GameData : the profile file " + path + " ends early or is damaged; the rest keeps its values");
    if (!std::isfinite(Fuel)) {
        Debug::LogError("GameData : the stored fuel is not a finite number; the profile keeps a new profile's fuel");
        Fuel = newFuel;
    }
}

void GameData::SaveProfile() {
    // Written beside the old file and renamed over it: a crash mid-save keeps the old profile.
    const std::string path = ProfilePath();
    if (!engine::AtomicFile::Write(path, ProfileFile::Write(*this)))
        Debug::LogException("GameData : cannot save the profile file " + path);
}

ProfileFieldValue GameData::GetFieldValue(const std::string& name) const {
    if (name == "TotalWrittenSize") return TotalWrittenSize.load();
    if (name == "TotalActionsWritten") return TotalActionsWritten.load();
    if (name == "TotalUploaded") return TotalUploaded;
    if (name == "FileSize") return FileSize.load();
    if (name == "Writing") return Writing.load();
    if (name == "Uploading") return Uploading.load();
    if (name == "Enable") return Enable.load();
    if (const ProfileField* field = ProfileFile::FindField(name)) return ProfileFile::ValueOf(*this, *field);
    Debug::LogError("field " + name + " is not fount in " + "GameData");
    return 0;
}

GameData* GameData::Loaded() {
    // Uses find rather than Get, so asking neither creates a profile nor starts a thread.
    const auto it = Profiles().find(ProfileServices::UserId());
    return it == Profiles().end() ? nullptr : it->second.get();
}

std::vector<std::string> GameData::QueuedTexts() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    std::vector<std::string> texts;
    // The texts are built under the lock and returned as copies, so they stay valid after the
    // records leave the queue.
    for (const auto& record : actionsToWrite_) texts.push_back(record->DumpText());
    return texts;
}

void GameData::VisitQueued(const std::function<void(const ActionV0&)>& visit) const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The callback runs with the lock held: it must not call QueuedTexts or VisitQueued, since
    // std::mutex is not recursive, and should not keep the reference afterwards.
    for (const auto& record : actionsToWrite_) visit(*record);
}
