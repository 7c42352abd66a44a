// Global shader values by name.
#include <map>

#include "engine/Matrix4x4.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Each value type has its own map, so a float and a matrix set under the same name live side by
// side and neither overwrites the other.
struct Globals {
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Matrix4x4> matrices;
};

// Built on the first call, so a setter run during another file's static initialisation still finds
// constructed maps.
Globals& G() {
    static Globals g;
    return g;
}

// Searches with find because operator[] would add an entry for each unset name that is read.
template <class M, class V>
V Lookup(const M& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

} // namespace

void Shader::SetGlobalFloat(const std::string& name, float value) { G().floats[name] = value; }
void Shader::SetGlobalVector(const std::string& name, Vector4 value) { G().vectors[name] = value; }
void Shader::SetGlobalMatrix(const std::string& name, const Matrix4x4& value) { G().matrices[name] = value; }
float Shader::GetGlobalFloat(const std::string& name) { return Lookup(G().floats, name, 0.0f); }
Vector4 Shader::GetGlobalVector(const std::string& name) { return Lookup(G().vectors, name, Vector4()); }
// An unset matrix reads as the identity, not as zeros, so multiplying by it changes nothing.
Matrix4x4 Shader::GetGlobalMatrix(const std::string& name) { return Lookup(G().matrices, name, Matrix4x4::identity()); }

void Shader::ResetGlobals() {
    G().floats.clear();
    G().vectors.clear();
    G().matrices.clear();
}

} // namespace engine
