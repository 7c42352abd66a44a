#pragma once
// A shader with named property values (colours, floats, vectors, textures).
#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector2.h"
#include "engine/Vector4.h"

namespace engine {

class Shader;
class Texture;

class Material : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other);     // a new material with the same shader and values

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    // "_MainTex" and "_Color".
    std::shared_ptr<Texture> mainTexture() const { return mainTexture_; }
    // The same without a reference count, for per-pixel shading.
    const Texture* mainTextureRaw() const { return mainTexture_.get(); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color color() const { return color_; }
    void SetColor(Color c) { SetColor("_Color", c); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    void SetMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, Color c);
    Color GetColor(const std::string& name) const;   // white for "_Color" when unset, else clear
    void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
    Vector4 GetVector(const std::string& name) const;
    void SetMatrix(const std::string& name, const Matrix4x4& m) { matrices_[name] = m; }
    Matrix4x4 GetMatrix(const std::string& name) const;   // identity when unset
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 v) { offsets_[name] = v; }
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 v) { scales_[name] = v; }
    Vector2 GetTextureScale(const std::string& name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(const std::string& name) const;

    // Shader variant switches by name.
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }

    void CopyPropertiesFromMaterial(const Material& other);
    int passCount() const;
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    // Chooses the pass that Graphics::DrawMeshNow uses.
    bool SetPass(int pass);
    int currentPass() const { return pass_; }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Matrix4x4> matrices_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
    int pass_ = 0;
    // "_MainTex" and "_Color" kept beside their maps, so shading reads them without a lookup.
    std::shared_ptr<Texture> mainTexture_;
    Color color_ = Color::white();
};

} // namespace engine
