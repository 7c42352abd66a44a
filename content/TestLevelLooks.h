#pragma once
// What the test level's objects look like, all generated: boxes of any size, flat quads and
// cones, small pictures (portal swirl, hazard stripes, turf, crate planks, glass, the NOS
// badge, cone bands) and the lit or unlit materials that show them.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Texture2D;
} // namespace engine

namespace content::level_looks {

// A box of that size around centre; with tile > 0 every face repeats its picture each tile
// metres.
std::shared_ptr<engine::Mesh> Box(engine::Vector3 size, engine::Vector3 centre = engine::Vector3::zero(), float tile = 0.0f);
// A quad of width x height in the x-y plane facing -z.
std::shared_ptr<engine::Mesh> Quad(float width, float height);
// A cone standing on the origin, its base radius and height; v runs from base (0) to tip (1).
std::shared_ptr<engine::Mesh> Cone(float radius, float height, int sides = 12);

enum class Picture {
    Swirl,      // violet and cyan spiral of the portal surface
    Hazard,     // yellow and black diagonal stripes
    Danger,     // red and white diagonal stripes
    Turf,       // mottled greens
    Planks,     // wooden planks with dark joints
    Glass,      // pale blue, see-through, with a light streak
    NosBadge,   // blue disc with a white ring and bolt, clear outside
    ConeBands,  // orange with a white band
    Pad,        // cyan rim on a dark centre
};
std::shared_ptr<engine::Texture2D> MakePicture(Picture picture);

// "Diffuse": lit by the sun; Glow: unlit and opaque; SeeThrough: unlit, alpha-blended, both
// sides; Additive: unlit, added to what lies behind.
std::shared_ptr<engine::Material> Lit(engine::Color colour, Picture picture);
std::shared_ptr<engine::Material> Lit(engine::Color colour);
std::shared_ptr<engine::Material> Glow(engine::Color colour);
std::shared_ptr<engine::Material> SeeThrough(engine::Color colour, Picture picture);
std::shared_ptr<engine::Material> SeeThrough(engine::Color colour);
std::shared_ptr<engine::Material> Additive(engine::Color colour);

// Draws the object with the mesh and material (adding its filter and renderer when missing).
engine::MeshRenderer* Show(engine::GameObject* g, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
// A drawn child at local, with no collider.
engine::GameObject* Shape(engine::GameObject* parent, const std::string& name, engine::Vector3 local,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);
// Four bars of that thickness around a width x height opening centred on the parent.
void Frame(engine::GameObject* parent, float width, float height, float thickness, const std::shared_ptr<engine::Material>& material);
// A flat outline of a width x depth rectangle on the ground, local y above the parent.
void Outline(engine::GameObject* parent, float width, float depth, float y, const std::shared_ptr<engine::Material>& material);

// The colours tests look for on screen.
struct Colours {
    static constexpr engine::Color kPortalFrame{0.45f, 0.12f, 0.75f, 1.0f};
    static constexpr engine::Color kMirrorFrame{0.78f, 0.80f, 0.86f, 1.0f};
    static constexpr engine::Color kSpawnPad{0.10f, 0.85f, 0.95f, 1.0f};
    static constexpr engine::Color kCone{1.0f, 0.45f, 0.05f, 1.0f};
    static constexpr engine::Color kNos{0.15f, 0.45f, 1.0f, 1.0f};
    static constexpr engine::Color kSupply{0.95f, 0.80f, 0.10f, 1.0f};
    static constexpr engine::Color kGround{0.36f, 0.37f, 0.39f, 1.0f};
    static constexpr engine::Color kRoad{0.22f, 0.22f, 0.24f, 1.0f};
    static constexpr engine::Color kSky{0.52f, 0.72f, 0.92f, 1.0f};
};

} // namespace content::level_looks
