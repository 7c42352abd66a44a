/*
 * Looks up the renderer on a terrain's object, tolerating a terrain without one.
 */
#include "engine/Terrain.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Renderer* Terrain::renderer() const { return gameObject() ? gameObject()->GetComponent<Renderer>() : nullptr; }

} // namespace engine
