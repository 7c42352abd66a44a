#pragma once
// The shared cache of asset-bundle downloads from the streaming-assets folder, by bundle
// file name. A download stays until Unload.
#include <map>
#include <memory>
#include <string>

namespace engine {
class AssetBundleCreateRequest;
}

class AssetBundleManager {
public:
    static std::map<std::string, std::shared_ptr<engine::AssetBundleCreateRequest>> bundles;

    // streaming-assets folder / file + "_" + platform + ".assetbundle", as a URL.
    static std::string GetPath(const std::string& file);
    // The cached download, else a new one. A name that would leave the folder fails, logged.
    static std::shared_ptr<engine::AssetBundleCreateRequest> Get(const std::string& file);
    // Unloads the bundle with everything loaded from it; an unknown name does nothing.
    static void Unload(const std::string& file);
};
