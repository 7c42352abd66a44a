#pragma once
// Downloads pictures (and their text) by URL: at most five in flight, one started per frame,
// three tries each, de-duplicated by URL, successes cached (least recently used beyond
// kMaxCached entries or kMaxCachedBytes of text). A second caller of a URL that is queued,
// in flight or waiting to retry keeps its own callback and userData: it is called after
// every attempt, as the first caller is, with a task of its own carrying the same results.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Value.h"

namespace engine { class Texture2D; }

enum class DownloadTaskState { None = 0, Downloading = 1, Done = 2 };

struct DownloadTask;
using DownloadCallback = std::function<void(const std::shared_ptr<DownloadTask>&)>;

struct DownloadTask {
    DownloadTaskState state = DownloadTaskState::None;
    std::string id;
    std::string url;
    engine::Value userData;
    std::shared_ptr<engine::Texture2D> texture;
    std::string text;
    std::string error;
    int failsCount = 0;
    DownloadCallback onDone;
    // Later callers of the same URL, called back with this task's results.
    std::vector<std::shared_ptr<DownloadTask>> followers;
};

class DownloadManager : public engine::Behaviour {
public:
    static constexpr int MaxDownload = 5;
    static constexpr int MaxTries = 3;
    static constexpr std::size_t kMaxCached = 256;
    static constexpr std::size_t kMaxCachedBytes = 64u << 20;

    static engine::Ref<DownloadManager> instance;
    static float DownloadSize;
    static std::vector<std::shared_ptr<DownloadTask>> toDownload;
    static std::vector<std::shared_ptr<DownloadTask>> downloading;
    static std::vector<std::shared_ptr<DownloadTask>> succeed;     // the cache, least recently used first
    static std::vector<std::shared_ptr<DownloadTask>> retry;
    static std::vector<std::shared_ptr<DownloadTask>> faild;

    static std::shared_ptr<DownloadTask> Download(const std::string& url, engine::Value userData = {},
                                                  DownloadCallback onDone = nullptr);
    static std::shared_ptr<DownloadTask> MyDownload(std::shared_ptr<DownloadTask> task);
    static std::shared_ptr<DownloadTask> Download(std::shared_ptr<DownloadTask> task);
    static std::shared_ptr<DownloadTask> GetByUserId(const std::string& id);
    static void AddTexture(const std::string& url, std::shared_ptr<engine::Texture2D> picture, const std::string& id);

    // Finds the scene's DownloadManager, or creates the object "DownloadManager".
    static void init();
    static void Init() {}
    static void SetHighstPriority(const std::string&) {}

    // Empties every list and the byte count.
    static void Reset();

    void OnCreate() override;
    void OnFrame() override;
    void OnAppQuit() override;

private:
    enum class Entry { Plain, Mine, Twin };
    static std::shared_ptr<DownloadTask> Request(std::shared_ptr<DownloadTask> task, Entry entry);
    engine::Routine Run(std::shared_ptr<DownloadTask> task);
};
