#pragma once
// An asset bundle: a folder of resources, opened asynchronously from a folder path or a
// "file://" URL. Files are assets by their name without extension; a "NAME.template" file
// names a registered resource template that the bundle ships as NAME. Unload destroys what
// was loaded from it.
#include <map>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/AsyncOperation.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
public:
    std::shared_ptr<AssetBundle> assetBundle;   // none when the bundle could not be opened
    std::string url;
    std::string error;
};

class AssetBundle {
public:
    // Completes on the next frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& pathOrUrl);
    // The local folder of a plain path or "file://" URL; none for other schemes.
    static bool LocalFolder(const std::string& pathOrUrl, std::string& folder);

    const std::string& folder() const { return folder_; }
    bool Contains(const std::string& name) const;
    // A file's contents; none for a missing file or a name that leaves the folder.
    std::shared_ptr<TextAsset> LoadAsset(const std::string& name);
    // The bundle's copy of a template (inactive, never updated); none when it has none.
    GameObject* LoadTemplate(const std::string& name);
    // Forgets the loaded assets; with unloadAllLoadedObjects also destroys its templates.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }

    // The frame loop's side.
    static void CompletePendingRequests();
    static void ResetForTests();

private:
    std::string PathOf(const std::string& name, const std::string& extension) const;

    std::string folder_;
    std::map<std::string, std::shared_ptr<TextAsset>> assets_;
    Ref<GameObject> holder_;   // inactive parent of the loaded templates
    std::map<std::string, Ref<GameObject>> templates_;
    bool unloaded_ = false;
};

} // namespace engine
