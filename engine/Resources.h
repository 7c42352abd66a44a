#pragma once
// Resources found by name: object templates (registered builders, built once), assets made
// by registered factories, and files under the resource folder read as text assets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Asset.h"

namespace engine {

class GameObject;

class ResourceRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
    GameObject* templateObject = nullptr;
};

class Resources {
public:
    using TemplateBuilder = std::function<GameObject*()>;
    using AssetFactory = std::function<std::shared_ptr<Asset>()>;

    // An empty builder or factory removes the registration.
    static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    static void RegisterAsset(const std::string& name, AssetFactory factory);
    static bool HasTemplate(const std::string& name);

    // The template's root (inactive lifecycle, never updated); null when unknown.
    static GameObject* LoadTemplate(const std::string& name);
    static std::vector<std::string> TemplateNames(const std::string& prefix = "");
    // Names of the registered assets starting with prefix, in name order.
    static std::vector<std::string> AssetNames(const std::string& prefix = "");

    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }
    static std::shared_ptr<Asset> LoadAsset(const std::string& name);
    // Completes on the next frame.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name);

    static void UnloadUnusedAssets();

    // Folder of plain resource files: NAME.txt, .json, .csv, .bytes or .xml as text assets,
    // NAME.wav or .ogg as audio clips; by default the
    // "resources" folder under Application::dataPath(). An empty path restores that.
    static void SetFolder(const std::string& path);
    static std::string folder();
    // A file name stays inside the folder: relative, no empty, "." or ".." segment.
    static bool IsSafeName(const std::string& name);

    // The frame loop's side.
    static void CompletePendingRequests();
    static void ResetLoaded();     // forget built templates and cached assets, keep registrations
};

} // namespace engine
