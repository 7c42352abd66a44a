// Replay slots on disk: ten files "replay<N>.dat" under the data folder, each exactly one
// session image, with a JPEG thumbnail beside it; a replay's identity is its bytes' CRC-32.
#include <filesystem>
#include <system_error>

#include "core/Crc32.h"
#include "core/Debug.h"
#include "engine/AtomicFile.h"
#include "engine/render/Texture2D.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"

namespace {
constexpr const char* kThumbSuffix = "_thumb.jpg";
constexpr const char* kUnreadableSuffix = ".unreadable";

// The file the reader could not take goes aside (replacing an older one), so a newer build's
// record or a reader fault never costs the replay; its slot is free again.
void MoveAside(const std::string& path) {
    std::error_code error;
    std::filesystem::rename(path, path + kUnreadableSuffix, error);
    if (error) Debug::LogError("cannot move " + path + " aside: " + error.message());
}
} // namespace

std::int32_t GameManager::ReplayCrc(std::span<const std::uint8_t> bytes) {
    return static_cast<std::int32_t>(Crc32::Compute(bytes));
}

std::vector<std::shared_ptr<GameSessionData>> GameManager::GetReplaies() {
    std::vector<std::shared_ptr<GameSessionData>> replays;
    for (const auto& path : getReplayFiles()) replays.push_back(path ? LoadReplay(*path) : nullptr);
    return replays;
}

std::shared_ptr<GameSessionData> GameManager::LoadReplay(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!engine::AtomicFile::ReadAll(path, bytes) || bytes.empty()) return nullptr;
    auto data = std::make_shared<GameSessionData>();
    data->fileName = path;
    data->fileSize = static_cast<float>(bytes.size() / 1024);
    data->crc = ReplayCrc(bytes);
    if (!data->Read(bytes)) {
        Debug::LogException("replay file cannot be read: " + path);
        MoveAside(path);
        return nullptr;
    }
    std::vector<std::uint8_t> thumb;
    auto picture = std::make_shared<engine::Texture2D>();
    if (!engine::AtomicFile::ReadAll(path + kThumbSuffix, thumb) || !picture->LoadImage(thumb)) {
        Debug::LogError("no thumbnail for " + path);
    } else {
        data->thumbnailTexture = picture;
    }
    return data;
}

void GameManager::Delete(const GameSessionData& replay) {
    if (replay.fileName.empty()) {
        Debug::LogError("file is empty");
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(replay.fileName, error)) {
        Debug::LogError("not able to find replay file :  " + replay.fileName);
        return;
    }
    if (!std::filesystem::remove(replay.fileName, error) || error) {
        Debug::LogError("cannot delete " + replay.fileName + ": " + error.message());
        return;
    }
    Debug::Log("file : " + replay.fileName + " is deleted successfully");
}
