/*
 * Finds and caches the renderer for both kinds of mesh marker. The looked_ flag is set even when
 * none is found, so a failed search is not repeated.
 */
#include "paint/DecalableMesh.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "paint/DontPaintThrough.h"

engine::Renderer* DecalableMesh::renderer() {
    if (!looked_) {
        looked_ = true;
        renderer_ = gameObject()->GetComponent<engine::Renderer>();
    }
    return renderer_.get();
}

engine::Renderer* DontPaintThrough::renderer() {
    if (!looked_) {
        looked_ = true;
        renderer_ = gameObject()->GetComponent<engine::Renderer>();
    }
    return renderer_.get();
}
