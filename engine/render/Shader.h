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
#include "engine/Matrix4x4.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

namespace engine {

class Material;
struct Matrix4x4;
class Texture;

// Over: straight-alpha "over" (alpha sa + da(1 - sa), colour weighted to match); over an
// opaque target it is AlphaBlend.
enum class BlendMode { Opaque, AlphaBlend, Additive, Multiply, Over };
enum class CullMode { Off, Back, Front };

struct ShaderInput {
    const Material* material = nullptr;
    const Texture* source = nullptr;     // blits: the picture being copied
    float u = 0.0f, v = 0.0f;            // texture coordinates
    Color vertexColor = Color::white();
    Vector3 normal;
    // Values a vertex stage gave, interpolated across the triangle.
    Vector4 varyings[2];
    // Set by a pass to write nothing (no colour, no depth).
    mutable bool discard = false;
};

using ShaderPass = std::function<Color(const ShaderInput&)>;

struct VertexInput {
    const Material* material = nullptr;
    Vector3 position;                    // object space
    Vector2 uv;
    Vector3 normal;
    Matrix4x4 mvp;                       // what the draw call was given
};

struct VertexOutput {
    Vector4 clip;
    Vector4 varyings[2];
};

// Without one a vertex goes to mvp x position.
using ShaderVertex = std::function<VertexOutput(const VertexInput&)>;

struct ShaderDesc {
    std::vector<ShaderPass> passes;      // empty: the standard unlit pass
    ShaderVertex vertex;                 // empty: mvp x position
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

    // A shaded colour laid onto a pixel by a blend mode.
    static Color32 BlendPixel(Color src, Color32 dst, BlendMode mode);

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
