/*
 * Opens folders as asset bundles and loads text assets and object templates from them by name.
 * LoadFromFileAsync only queues a request; CompletePendingRequests later checks the folder and
 * fills in a bundle or an error. An open bundle caches what it loads, so repeated loads share one
 * object, until Unload empties the caches and makes later lookups fail.
 */
#include "engine/AssetBundle.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// The queue has no lock, so queueing and completing must not run on different threads at once.
std::vector<std::shared_ptr<AssetBundleCreateRequest>>& Pending() {
    static std::vector<std::shared_ptr<AssetBundleCreateRequest>> pending;
    return pending;
}

// A name stays inside the bundle: no folders, no parent steps.
bool SafeName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Lets a .template file end in a newline: "ui/Panel\n" becomes "ui/Panel". Leading spaces stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

bool AssetBundle::LocalFolder(const std::string& pathOrUrl, std::string& folder) {
    static const std::string kFile = "file://";
    if (pathOrUrl.rfind(kFile, 0) == 0) {
        folder = pathOrUrl.substr(kFile.size());
        return true;
    }
    if (pathOrUrl.find("://") != std::string::npos) return false;
    folder = pathOrUrl;
    return true;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& pathOrUrl) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    request->url = pathOrUrl;
    Pending().push_back(request);
    return request;
}

void AssetBundle::CompletePendingRequests() {
    // The queue is emptied before the loop, so a request added while one completes waits for the
    // next call and cannot disturb this iteration.
    auto batch = std::move(Pending());
    Pending().clear();
    for (auto& request : batch) {
        std::string folder;
        std::error_code ec;
        if (!LocalFolder(request->url, folder)) {
            request->error = "unsupported bundle url " + request->url;
        } else if (!std::filesystem::is_directory(folder, ec)) {
            request->error = "no bundle at " + request->url;
        } else {
            request->assetBundle = std::shared_ptr<AssetBundle>(new AssetBundle());
            request->assetBundle->folder_ = folder;
        }
        if (!request->error.empty()) Logger::LogError(request->error);
        // Failed requests are completed too, after error is set, so whoever waits on one is not
        // left waiting.
        request->SetProgress(1.0f);
        request->Complete();
    }
}

// Dropped requests are never completed.
void AssetBundle::ResetForTests() { Pending().clear(); }

std::string AssetBundle::PathOf(const std::string& name, const std::string& extension) const {
    return folder_ + "/" + name + extension;
}

bool AssetBundle::Contains(const std::string& name) const {
    if (unloaded_ || !SafeName(name)) return false;
    std::error_code ec;
    // Compares names without the last extension, so "intro" matches intro.txt, and subfolders
    // count too. An unreadable folder yields no entries and so false.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().stem().string() == name) return true;
    return false;
}

std::shared_ptr<TextAsset> AssetBundle::LoadAsset(const std::string& name) {
    if (unloaded_ || !SafeName(name)) return nullptr;
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        // Only regular files are loaded. If two share a stem, the first one listed wins, and
        // directory order is unspecified.
        if (!entry.is_regular_file() || entry.path().stem().string() != name) continue;
        std::string bytes;
        if (!ReadFile(entry.path().string(), bytes)) return nullptr;
        auto asset = std::make_shared<TextAsset>(std::move(bytes));
        asset->SetName(name);
        assets_[name] = asset;
        return asset;
    }
    return nullptr;
}

GameObject* AssetBundle::LoadTemplate(const std::string& name) {
    if (unloaded_ || !SafeName(name)) return nullptr;
    // An entry whose pointer tests false is passed over, and a new copy replaces it below.
    if (auto it = templates_.find(name); it != templates_.end() && it->second) return it->second.get();
    std::string reference;
    if (!ReadFile(PathOf(name, ".template"), reference)) return nullptr;
    GameObject* source = Resources::LoadTemplate(Trimmed(reference));
    if (!source) {
        Logger::LogError("bundle template " + name + " names no template");
        return nullptr;
    }
    if (!holder_) {
        holder_ = GameObject::Create("AssetBundle " + folder_);
        // Made inactive before the first copy is placed under it, so templates sit below an
        // inactive parent.
        holder_->SetActive(false);
        DontDestroyOnLoad(holder_.get());
    }
    // Works on a copy, so the renaming leaves the source template's name alone.
    GameObject* copy = Instantiate(source, holder_->transform());
    copy->SetName(name);
    templates_[name] = copy;
    return copy;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    assets_.clear();
    // Must come before holder_ is cleared. With false, the holder and its copies are left alone
    // and only the references here are dropped.
    if (unloadAllLoadedObjects && holder_) Destroy(holder_.get());
    holder_ = nullptr;
    templates_.clear();
    unloaded_ = true;
}

} // namespace engine
