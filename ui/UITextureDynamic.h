#pragma once
// A picture widget whose picture is a file name under the interface theme (optionally in the
// current language's folder), with materials shared by file and shader.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class Material;
class Shader;
class Texture;
class UITexture;
}

class UITextureDynamic : public engine::Behaviour {
public:
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    bool localize = false;
    std::string defaultFile;
    std::string file;
    Pivot pivot = Pivot::Center;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Vector2> uv;
    engine::Ref<engine::UITexture> texture;
    std::string oldFile;
    // Shared by every picture for the whole run; keyed by file (+ shader name).
    static std::map<std::string, std::shared_ptr<engine::Material>> sharedMaterials;
    bool isVideo = false;
    bool shareMaterial = true;
    std::shared_ptr<engine::Shader> shader;
    std::shared_ptr<engine::Texture> overrideFile;

    const std::string& File() const { return file; }
    void SetFile(const std::string& name);
    engine::Color TextureColor() const { return color; }
    void SetTextureColor(engine::Color c);
    engine::UITexture* Texture() const { return texture.get(); }
    bool IsVideo() const { return isVideo; }
    void SetIsVideo(bool on) { isVideo = on; }

    void Set();
    // The in-memory picture again when one is set, else Set.
    void Set2();
    void SetTexture(std::shared_ptr<engine::Texture> picture);
    void SetVideoSize(float width, float height);
    void SetMaterial(std::shared_ptr<engine::Material> material);
    void MarkAsChanged();
    // This component and its widget.
    void SetEnabled(bool state);
    void ChangeHeightToAspectRatio();
    void ChangeWidthToAspectRatio();

    // "theme1/HD/" + (language folder +) name.
    static std::string PicturePath(const std::string& name, bool perLanguage);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ResolveShader();
    engine::UITexture* Widget();
    void ShowPicture(const std::shared_ptr<engine::Texture>& picture, const std::string& materialKey);
};
