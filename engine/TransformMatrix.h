#pragma once
// A transform's local-to-world and world-to-local matrices, built through its parents.
#include "engine/Matrix4x4.h"

namespace engine {

class Transform;

Matrix4x4 LocalToWorldMatrix(const Transform& t);
Matrix4x4 WorldToLocalMatrix(const Transform& t);

} // namespace engine
