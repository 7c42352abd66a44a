#include "core/DownloadManager.h"

#include <algorithm>
#include <exception>

#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/WebRequest.h"

engine::Ref<DownloadManager> DownloadManager::instance;
float DownloadManager::DownloadSize = 0.0f;
std::vector<std::shared_ptr<DownloadTask>> DownloadManager::toDownload;
std::vector<std::shared_ptr<DownloadTask>> DownloadManager::downloading;
std::vector<std::shared_ptr<DownloadTask>> DownloadManager::succeed;
std::vector<std::shared_ptr<DownloadTask>> DownloadManager::retry;
std::vector<std::shared_ptr<DownloadTask>> DownloadManager::faild;

namespace {

using TaskList = std::vector<std::shared_ptr<DownloadTask>>;

// Sum of the text sizes held in succeed; textures are not counted. It has to change together with
// that list, because Cache evicts by it.
std::size_t cachedBytes = 0;

std::shared_ptr<DownloadTask> FindUrl(const TaskList& list, const std::string& url) {
    for (auto& t : list)
        if (t->url == url) return t;
    return nullptr;
}

// A task that is not in the list is ignored, so a Run that resumes after Reset has emptied the
// lists can still finish.
void Remove(TaskList& list, const std::shared_ptr<DownloadTask>& task) {
    auto it = std::find(list.begin(), list.end(), task);
    if (it != list.end()) list.erase(it);
}

// A cache hit becomes the most recently used entry.
void Touch(const std::shared_ptr<DownloadTask>& task) {
    auto it = std::find(DownloadManager::succeed.begin(), DownloadManager::succeed.end(), task);
    if (it == DownloadManager::succeed.end()) return;
    // Moves the one entry to the back and keeps the order of the rest: touching A in [A, B, C]
    // gives [B, C, A].
    std::rotate(it, it + 1, DownloadManager::succeed.end());
}

void Cache(const std::shared_ptr<DownloadTask>& task) {
    auto& cache = DownloadManager::succeed;
    cache.push_back(task);
    cachedBytes += task->text.size();
    // Evicts from the front, the least recently used end, until both limits hold. The newest entry
    // stays even when it alone is over the byte limit, so a 70 MiB text empties the rest of the
    // cache and remains.
    while (cache.size() > 1 &&
           (cache.size() > DownloadManager::kMaxCached || cachedBytes > DownloadManager::kMaxCachedBytes)) {
        // The text can be changed through the shared pointer after it was counted; the min keeps
        // the unsigned total from wrapping below zero.
        cachedBytes -= std::min(cachedBytes, cache.front()->text.size());
        cache.erase(cache.begin());
    }
}

// Copies results only. The follower keeps its own url, id, userData and onDone, which is what lets
// its callback tell its request apart.
void Mirror(DownloadTask& follower, const DownloadTask& primary) {
    follower.state = primary.state;
    follower.texture = primary.texture;
    follower.text = primary.text;
    follower.error = primary.error;
    follower.failsCount = primary.failsCount;
}

// A task never follows itself, and asking twice with the same task object adds it once, so its
// callback runs once per attempt.
void Follow(const std::shared_ptr<DownloadTask>& primary, const std::shared_ptr<DownloadTask>& follower) {
    if (follower == primary) return;
    if (std::find(primary->followers.begin(), primary->followers.end(), follower) != primary->followers.end()) return;
    Mirror(*follower, *primary);
    primary->followers.push_back(follower);
}

void Notify(const std::shared_ptr<DownloadTask>& task) {
    // Iterates over a copy, because a callback may request the same URL again and append to
    // task->followers. A follower added that way is first called after the next attempt.
    const TaskList followers = task->followers;
    if (task->onDone) task->onDone(task);
    for (auto& f : followers) {
        Mirror(*f, *task);
        if (f->onDone) f->onDone(f);
    }
}

std::string ValueText(const engine::Value& value) {
    if (value.empty()) return "";
    if (auto s = value.As<std::string>()) return *s;
    if (auto b = value.As<bool>()) return *b ? "True" : "False";
    if (auto i = value.As<int>()) return std::to_string(*i);
    if (auto l = value.As<long>()) return std::to_string(*l);
    if (auto ll = value.As<long long>()) return std::to_string(*ll);
    if (auto f = value.As<float>()) return engine::NumberText::Format(*f);
    double d = 0.0;
    if (value.TryGet(d)) return engine::NumberText::Format(d);
    return value.type().name();
}

} // namespace

std::shared_ptr<DownloadTask> DownloadManager::Download(const std::string& url, engine::Value userData,
                                                        DownloadCallback onDone) {
    auto task = std::make_shared<DownloadTask>();
    task->url = url;
    task->userData = std::move(userData);
    task->onDone = std::move(onDone);
    return Request(std::move(task), Entry::Plain);
}

std::shared_ptr<DownloadTask> DownloadManager::MyDownload(std::shared_ptr<DownloadTask> task) {
    return task ? Request(std::move(task), Entry::Mine) : nullptr;
}

std::shared_ptr<DownloadTask> DownloadManager::Download(std::shared_ptr<DownloadTask> task) {
    return task ? Request(std::move(task), Entry::Twin) : nullptr;
}

// The entries differ only on a cache hit. Plain runs the new task's callback and returns the
// cached task; Mine runs the same callback but returns the caller's own task; Twin runs the cached
// task's callback and returns the cached task. In the other cases the caller gets the task that
// represents the URL, which may not be the one passed in.
std::shared_ptr<DownloadTask> DownloadManager::Request(std::shared_ptr<DownloadTask> task, Entry entry) {
    const std::string& url = task->url;
    if (auto cached = FindUrl(succeed, url)) {
        Touch(cached);
        switch (entry) {
        case Entry::Plain:
            if (task->onDone) task->onDone(cached);
            return cached;
        case Entry::Mine:
            Debug::LogWarning("download already done");
            task->error = "";
            if (task->onDone) task->onDone(cached);
            return task;
        case Entry::Twin:
            Debug::LogError("donload already done");
            cached->error = "";
            if (cached->onDone) cached->onDone(cached);
            return cached;
        }
    }
    if (auto busy = FindUrl(downloading, url)) {
        Debug::LogError("please wait already downloading...");
        Follow(busy, task);
        return busy;
    }
    if (auto queued = FindUrl(toDownload, url)) {
        Debug::Log("please wait, will download this...");
        Follow(queued, task);
        return queued;
    }
    auto waiting = FindUrl(retry, url);
    if (waiting && waiting->failsCount < MaxTries) {
        Debug::Log("will try download automaticly");
        Follow(waiting, task);
        return waiting;
    }
    // A task that has had its last try waits in retry only until the scheduler files it.
    auto failed = waiting ? waiting : FindUrl(faild, url);
    // A URL that has used up its tries is not queued again: the old task comes back with its
    // error, and no callback runs. This holds until Reset empties the lists.
    if (failed) {
        Debug::Log(entry == Entry::Mine ? std::string("can not download this") : "can not download this " + url);
        return failed;
    }
    toDownload.push_back(task);
    return task;
}

std::shared_ptr<DownloadTask> DownloadManager::GetByUserId(const std::string& id) {
    for (auto& t : succeed) {
        if (t->id == id) {
            // Takes a copy of the pointer, since t refers to a slot in the list and Touch rotates
            // another task into that slot.
            auto hit = t;
            Touch(hit);
            return hit;
        }
    }
    return nullptr;
}

// A known URL alone does not stop the add; it is skipped only when some cached entry also has this
// id. The new entry has no text, so it adds nothing to the byte count and only the entry limit
// applies to it.
void DownloadManager::AddTexture(const std::string& url, std::shared_ptr<engine::Texture2D> picture,
                                 const std::string& id) {
    Debug::Log("====================== AddTexture url " + url + " id " + id);
    if (FindUrl(succeed, url)) {
        Debug::LogWarning("Already exists, can not add " + url + " for user " + id);
        for (auto& t : succeed)
            if (t->id == id) return;
    }
    auto task = std::make_shared<DownloadTask>();
    task->id = id;
    task->url = url;
    task->texture = std::move(picture);
    Cache(task);
}

void DownloadManager::init() {
    if (instance) return;
    if (auto* found = engine::FindObjectOfType<DownloadManager>()) {
        instance = found;
        return;
    }
    // The instance pointer is not set here for a new object; OnCreate does that.
    engine::GameObject::Create("DownloadManager")->AddComponent<DownloadManager>();
}

void DownloadManager::Reset() {
    toDownload.clear();
    downloading.clear();
    succeed.clear();
    retry.clear();
    faild.clear();
    DownloadSize = 0.0f;
    // Must be cleared along with succeed, or Cache would evict early on bytes that are no longer
    // held.
    cachedBytes = 0;
}

void DownloadManager::OnCreate() {
    if (instance && instance.get() != this) {
        // Destroying the object inside its own creation is not safe in this engine: the copy
        // stays disabled and goes at the end of the frame.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void DownloadManager::OnAppQuit() { engine::Destroy(gameObject()); }

// Does at most one thing per frame: it starts a queued task, or else handles one retry task. Fresh
// requests therefore go ahead of retries, and a retried task joins the back of the queue with its
// followers.
void DownloadManager::OnFrame() {
    const bool room = static_cast<int>(downloading.size()) < MaxDownload;
    if (!toDownload.empty() && room) {
        StartRoutine(Run(toDownload.front()));
        return;
    }
    if (!retry.empty() && room) {
        auto task = retry.front();
        retry.erase(retry.begin());
        // Run has already counted the failure, so counts 1 and 2 go round again and 3 ends in
        // faild.
        if (task->failsCount < MaxTries) {
            task->error = "";
            task->state = DownloadTaskState::None;
            toDownload.push_back(task);
        } else {
            task->followers.clear();
            faild.push_back(task);
        }
    }
}

// The task is taken by value so that the routine owns a reference while it is suspended, even if
// the lists drop theirs.
engine::Routine DownloadManager::Run(std::shared_ptr<DownloadTask> task) {
    if (task->url.empty()) {
        Debug::Log("url is null of task " + ValueText(task->userData));
        Remove(toDownload, task);
        co_return;
    }
    // Both list changes come before the wait. A request made meanwhile then finds the URL in
    // downloading, the slot counts against MaxDownload, and OnFrame cannot start the same front
    // task twice.
    downloading.push_back(task);
    task->state = DownloadTaskState::Downloading;
    for (auto& f : task->followers) f->state = task->state;
    Remove(toDownload, task);

    auto www = RequestManager::GetTexture(task->url);
    co_await www->Send();

    if (www->error().empty()) {
        // Bytes that are no picture, or do not decode, still count as a successful download; the
        // task then carries its text without a new texture.
        if (IsPictureData(www->bytes())) task->texture = DecodeDownloadedPicture(www->bytes());
        task->text = www->text();
        task->error = "";
        DownloadSize += static_cast<float>(www->downloadedBytes());
    } else {
        ++task->failsCount;
        task->text = "";
        task->error = www->error();
    }
    task->state = DownloadTaskState::Done;
    // Leaves downloading before being filed below, so the task sits in one list when the callbacks
    // run.
    Remove(downloading, task);

    if (www->error().empty()) {
        Cache(task);
    } else {
        Debug::LogError("download fail " + task->url + " error => " + task->error + " failsCount " +
                        std::to_string(task->failsCount));
        retry.push_back(task);
    }
    // Comes after filing, so a callback that asks for the same URL hits the cache, or joins the
    // waiting retry, instead of starting a second download.
    Notify(task);
    // Followers are called back until the last attempt; later callers hit the cache or the
    // given-up list.
    if (task->error.empty() || task->failsCount >= MaxTries) task->followers.clear();
}
