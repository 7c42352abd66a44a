#pragma once
// Shaders found by name. On the CPU backend a shader is a set of C++ functions, one per
// pass, that colour a pixel from the material, the interpolated vertex data and, for
// blits, the source picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

namespace engine {

class Material;
struct Matrix4x4;
class Texture;

enum class BlendMode { Opaque, AlphaBlend, Additive, Multiply };
enum class CullMode { Off, Back, Front };

struct ShaderInput {
    const Material* material = nullptr;
    const Texture* source = nullptr;     // blits: the picture being copied
    float u = 0.0f, v = 0.0f;            // texture coordinates
    Color vertexColor = Color::white();
    Vector3 normal;
};

using ShaderPass = std::function<Color(const ShaderInput&)>;

struct ShaderDesc {
    std::vector<ShaderPass> passes;      // empty: the standard unlit pass
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    int renderQueue = 2000;
    bool lit = false;                    // vertex colours are lit by the scene's lights (Lighting.h)
    std::vector<std::string> properties; // names the shader declares ("_MainTex", "_Color" ...)
};

class Shader : public Asset {
public:
    explicit Shader(std::string name, ShaderDesc desc);

    // Null (and a logged warning) for a name nobody registered.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(const std::string& name, ShaderDesc desc);
    static bool Exists(const std::string& name);

    const ShaderDesc& desc() const { return desc_; }
    int passCount() const { return desc_.passes.empty() ? 1 : static_cast<int>(desc_.passes.size()); }
    bool isSupported() const { return true; }
    int renderQueue() const { return desc_.renderQueue; }
    bool HasProperty(const std::string& name) const;
    // Runs pass (clamped to the passes there are).
    Color Shade(int pass, const ShaderInput& in) const;

    // The standard pass: main texture (or the blit source) x colour x vertex colour.
    static Color Unlit(const ShaderInput& in);

    // Levels of detail and global shader values.
    static int globalMaximumLOD;
    static void WarmupAllShaders() {}
    // Values every shader may read by name (zero when never set); ResetGlobals clears them.
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, Vector4 value);
    static void SetGlobalMatrix(const std::string& name, const Matrix4x4& value);
    static float GetGlobalFloat(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static Matrix4x4 GetGlobalMatrix(const std::string& name);
    static void ResetGlobals();

private:
    ShaderDesc desc_;
};

} // namespace engine
