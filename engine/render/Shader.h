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

namespace engine {

class Material;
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

private:
    ShaderDesc desc_;
};

} // namespace engine
