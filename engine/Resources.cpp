/*
 * Resolves names to templates or assets, building or reading each on demand and keeping the result
 * for later calls. Registrations live apart from loaded results, so ResetLoaded can drop the
 * results alone. Asynchronous requests only queue up until CompletePendingRequests runs them
 * through the same synchronous loaders.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"

namespace engine {
namespace {

struct ResourceState {
    std::map<std::string, Resources::TemplateBuilder> builders;
    std::map<std::string, Resources::AssetFactory> factories;
    // Weak handles: a template destroyed elsewhere reads null and is built again on the next load.
    std::map<std::string, Ref<GameObject>> templates;
    std::map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::pair<std::string, std::shared_ptr<ResourceRequest>>> pending;
    std::string folder;   // empty: the "resources" folder of the shipped content
};

ResourceState& R() {
    static ResourceState s;
    return s;
}

std::shared_ptr<Asset> ReadTextFile(const std::string& path, const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto asset = std::make_shared<TextAsset>(ss.str());
    asset->SetName(name);
    return asset;
}

std::shared_ptr<Asset> ReadFileAsset(const std::string& name) {
    if (!Resources::IsSafeName(name)) return nullptr;
    const std::string base = Resources::folder() + "/" + name;
    // The order decides between files sharing a name: text extensions first, then audio, then the
    // bare name, which lets a name carry its own extension.
    for (const char* ext : {".txt", ".json", ".csv", ".bytes", ".xml"})
        if (auto asset = ReadTextFile(base + ext, name)) return asset;
    for (const char* ext : {".wav", ".ogg"}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(base + ext, ec)) continue;
        // A file that fails to decode does not end the search.
        if (auto clip = DecodeAudioFile(base + ext, name)) return clip;
    }
    return ReadTextFile(base, name);
}

} // namespace

void Resources::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    if (builder) R().builders[name] = std::move(builder);
    else R().builders.erase(name);
}

void Resources::RegisterAsset(const std::string& name, AssetFactory factory) {
    // Without this, LoadAsset would go on returning the asset made by the previous factory.
    // Existing holders keep theirs.
    R().cache.erase(name);
    if (factory) R().factories[name] = std::move(factory);
    else R().factories.erase(name);
}

bool Resources::HasTemplate(const std::string& name) { return R().builders.count(name) > 0; }

GameObject* Resources::LoadTemplate(const std::string& name) {
    auto& s = R();
    if (auto it = s.templates.find(name); it != s.templates.end() && it->second) return it->second.get();
    auto b = s.builders.find(name);
    if (b == s.builders.end()) return nullptr;
    World& w = World::Get();
    // Saved and put back after the builder, so a builder that loads another template returns to
    // the right scene.
    const int previous = w.buildingScene;
    w.buildingScene = w.TemplateScene().handle;
    GameObject* root = b->second();
    w.buildingScene = previous;
    if (!root) return nullptr;
    // Keeps the part after the last slash: "enemies/boss" is named "boss".
    root->SetName(name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1));
    s.templates[name] = Ref<GameObject>(root);
    return root;
}

std::vector<std::string> Resources::TemplateNames(const std::string& prefix) {
    std::vector<std::string> out;
    // The map gives name order, and rfind at position 0 matches only at the start; an empty prefix
    // matches everything.
    for (auto& [n, b] : R().builders)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

std::vector<std::string> Resources::AssetNames(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& [n, f] : R().factories)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& name) {
    auto& s = R();
    if (auto it = s.cache.find(name); it != s.cache.end()) return it->second;
    std::shared_ptr<Asset> asset;
    // A registered factory hides a file of the same name, even when it returns null.
    if (auto f = s.factories.find(name); f != s.factories.end()) asset = f->second();
    else asset = ReadFileAsset(name);
    // Failures are not cached, so a later call tries again.
    if (asset) {
        if (asset->name().empty()) asset->SetName(name);
        s.cache[name] = asset;
    }
    return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& name) {
    auto request = std::make_shared<ResourceRequest>();
    R().pending.emplace_back(name, request);
    return request;
}

void Resources::CompletePendingRequests() {
    // Taken out first, because completing a request can run callbacks that call LoadAsync. Their
    // requests land in the emptied queue and wait for the next call.
    auto batch = std::move(R().pending);
    R().pending.clear();
    for (auto& [name, request] : batch) {
        request->templateObject = LoadTemplate(name);
        if (!request->templateObject) request->asset = LoadAsset(name);
        // Comes last so that callbacks find the result already filled in.
        request->Complete();
    }
}

void Resources::UnloadUnusedAssets() {
    // A count of 1 means only the cache holds the asset.
    std::erase_if(R().cache, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

bool Resources::IsSafeName(const std::string& name) {
    // An embedded null character would cut the path short at the system call.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('/', start);
        const std::string segment = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Checks one segment at a time: "a/../b" fails at "..", and "a/" fails on the empty
        // segment after the slash.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void Resources::SetFolder(const std::string& path) { R().folder = path; }
std::string Resources::folder() { return R().folder.empty() ? Application::dataPath() + "/resources" : R().folder; }

// Queued requests are dropped without completing; the chosen folder stays.
void Resources::ResetLoaded() {
    R().templates.clear();
    R().cache.clear();
    R().pending.clear();
}

} // namespace engine
