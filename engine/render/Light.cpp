#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<Light*>& Lights() {
    static auto* l = new std::vector<Light*>;
    return *l;
}
} // namespace

Light::~Light() { std::erase(Lights(), this); }
void Light::OnCreate() { Lights().push_back(this); }
void Light::OnDestroyed() { std::erase(Lights(), this); }
const std::vector<Light*>& Light::All() { return Lights(); }

std::vector<Light*> Light::GetLights(LightType type) {
    std::vector<Light*> out;
    for (Light* l : Lights())
        if (l->type == type) out.push_back(l);
    return out;
}

} // namespace engine
