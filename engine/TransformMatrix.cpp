/*
 * Multiplies local matrices with the parent on the left, so a point passes through the innermost
 * transform first; the inverse goes back.
 */
#include "engine/TransformMatrix.h"

#include "engine/Transform.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? LocalToWorldMatrix(*t.parent()) * local : local;
}

Matrix4x4 WorldToLocalMatrix(const Transform& t) { return LocalToWorldMatrix(t).inverse(); }

} // namespace engine
