/*
 * Turns a bundle's short name into a platform-specific URL and starts at most one load for it at a
 * time. Get answers from the shared map first, then checks the name, builds the path and stores
 * the new request under the short name. Unload removes that entry, after which the next Get loads
 * again.
 */
#include "garage/AssetBundleManager.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"

std::map<std::string, std::shared_ptr<engine::AssetBundleCreateRequest>> AssetBundleManager::bundles;

namespace {

// Separators and ".." are refused anywhere in the name, so "a..b" fails as well.
bool SafeFileName(const std::string& file) {
    return !file.empty() && file.find('/') == std::string::npos && file.find('\\') == std::string::npos &&
           file.find("..") == std::string::npos;
}

std::string Combine(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

} // namespace

std::string AssetBundleManager::GetPath(const std::string& file) {
    std::string platform = engine::RuntimePlatformName(engine::Application::platform());
    // Editor platforms use the Android bundles, so "cars" becomes "cars_android.assetbundle"
    // there.
    if (platform.find("Editor") != std::string::npos) platform = "Android";
    std::string path = Combine(engine::Application::streamingAssetsPath(),
                               file + "_" + ZDUtiles::ToLower(platform) + ".assetbundle");
    if (path.find("://") == std::string::npos) path = "file://" + path;
    return path;
}

std::shared_ptr<engine::AssetBundleCreateRequest> AssetBundleManager::Get(const std::string& file) {
    if (auto it = bundles.find(file); it != bundles.end()) return it->second;
    if (!SafeFileName(file)) {
        Debug::LogError("AssetBundleManager : bad bundle name " + file);
        auto failed = std::make_shared<engine::AssetBundleCreateRequest>();
        failed->error = "bad bundle name";
        // Completed at once, so a caller waiting on the request sees the error. It is not cached.
        failed->Complete();
        return failed;
    }
    const std::string path = GetPath(file);
    Debug::Log("Loading " + path + " ...");
    auto download = engine::AssetBundle::LoadFromFileAsync(path);
    // Stored while still loading, so a second caller shares this request.
    bundles[file] = download;
    return download;
}

void AssetBundleManager::Unload(const std::string& file) {
    auto it = bundles.find(file);
    if (it == bundles.end()) return;
    if (it->second && it->second->assetBundle) it->second->assetBundle->Unload(true);
    bundles.erase(it);
}
