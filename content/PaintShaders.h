#pragma once
// The car paint's shaders: decal depth, decal projection and the body-colour blits.
namespace content {

void RegisterPaintShaders();

} // namespace content
