#pragma once
// Marks a mesh object that only casts shadows (kept out of per-object motion blur).
#include "engine/Behaviour.h"

class OnlyShadowMesh : public engine::Behaviour {};
