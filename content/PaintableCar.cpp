/*
 * Gives a car its paintable model and registers the wheel, spoiler and effect templates that go
 * with it. AddPaintableBody works only on a car that already has a TextureProjector. It registers
 * the templates first, because the wheels are copied from one of them, then builds the meshes from
 * the car's shape and marks which parts take decals. Wheels, anchors and effect points follow, and
 * the projector is initialised last, when the whole model hangs under the car. Meshes and the body
 * texture are shared between cars where they can be, while materials are made anew for each part.
 */
#include "content/PaintableCar.h"

#include <memory>
#include <string>
#include <vector>

#include "car/vehicle/CarEffect.h"
#include "content/carmodel/CarModelMesh.h"
#include "content/carmodel/CarModelWheels.h"
#include "content/carmodel/CarModelShapes.h"
#include "content/PaintShaders.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "paint/DecalableMesh.h"
#include "paint/DontPaintThrough.h"
#include "paint/TextureProjector.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The child takes its parent's layer, so cameras that draw by layer treat the whole model alike.
// The position is local to the parent; without a parent the object stays a root.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    auto* g = GameObject::Create(name);
    if (parent) {
        g->SetLayer(parent->layer());
        g->transform()->SetParent(parent->transform(), false);
    }
    g->transform()->SetLocalPosition(at);
    return g;
}

// The body texture: a light grey with a darker band, shared by every car model.
std::shared_ptr<engine::Texture2D> BodyTexture() {
    static const std::shared_ptr<engine::Texture2D> texture = [] {
        auto t = std::make_shared<engine::Texture2D>(512, 512);
        std::vector<engine::Color32> px(512 * 512);
        // Rows 0 to 7 of each 64 are dark, then 56 light ones follow, which gives eight bands over
        // the 512 rows.
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                px[static_cast<std::size_t>(y) * 512 + x] =
                    engine::Color32(y % 64 < 8 ? Color(0.55f, 0.55f, 0.58f, 1) : Color(0.8f, 0.8f, 0.82f, 1));
        t->SetPixels32(px);
        t->SetName("paintable_body_texture");
        return t;
    }();
    return texture;
}

// Each call makes a new material around the shared texture, so tinting one part or car leaves the
// others as they are.
std::shared_ptr<engine::Material> Textured(std::shared_ptr<engine::Texture> texture, Color tint = Color::white()) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    m->SetMainTexture(std::move(texture));
    m->SetColor(tint);
    return m;
}

// The white texture leaves the colour unchanged, so the part shows c itself under the chosen
// shader.
std::shared_ptr<engine::Material> Flat(Color c, const char* shader = "Diffuse") {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->SetMainTexture(engine::Texture2D::whiteTexture());
    m->SetColor(c);
    return m;
}

GameObject* MeshObject(GameObject* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                       std::vector<std::shared_ptr<engine::Material>> materials) {
    auto* g = Child(parent, name);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<engine::MeshRenderer>()->sharedMaterials = std::move(materials);
    return g;
}

// The wheel types the garage sells: spoke count and rim colour.
struct WheelStyle {
    // The number becomes part of the template name, as in "Alloy_3", so it identifies the wheel
    // and is not its place in the table.
    int number, spokes;
    Color rim;
};
constexpr WheelStyle kWheelStyles[] = {
    {1, 5, {0.75f, 0.76f, 0.80f, 1}}, {3, 6, {0.20f, 0.20f, 0.22f, 1}}, {5, 5, {0.90f, 0.72f, 0.20f, 1}},
    {6, 10, {0.80f, 0.10f, 0.12f, 1}}, {7, 7, {0.15f, 0.40f, 0.90f, 1}}, {8, 4, {0.45f, 0.85f, 0.20f, 1}},
};

// Reads the detail from the template name: "Alloy_3_LOW" gives 0, "Alloy_3_MED_Garage" gives 1,
// and a name with neither mark, such as "Alloy_3_Garage", gives 2.
int DetailOf(const std::string& name) {
    if (name.find("_LOW") != std::string::npos) return 0;
    if (name.find("_MED") != std::string::npos) return 1;
    return 2;
}

// A wheel of radius and width 1 (its anchor scales it to the car's tyre), rim outwards on -x.
GameObject* Wheel(const std::string& name, const WheelStyle& style) {
    auto* g = GameObject::Create(name);
    // One mesh per style and detail, built on first use and then shared by every wheel of that
    // kind.
    static std::shared_ptr<engine::Mesh> meshes[std::size(kWheelStyles)][3];
    // The index comes from the element's address, so style must refer to an entry of kWheelStyles
    // itself; a copy would give a meaningless index.
    const std::size_t k = static_cast<std::size_t>(&style - kWheelStyles);
    const int detail = DetailOf(name);
    auto& mesh = meshes[k][detail];
    if (!mesh) mesh = BuildWheelMesh(style.spokes, detail);
    auto* visual = Child(g, "Rim");
    visual->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    // The order must match the mesh's submeshes, with the style's own colour in the second slot.
    visual->AddComponent<engine::MeshRenderer>()->sharedMaterials = {
        Flat({0.07f, 0.07f, 0.08f, 1}), Flat(style.rim), Flat({0.12f, 0.12f, 0.13f, 1})};
    return g;
}


struct WheelPlace {
    const char* anchor;
    const char* pivot;
    // Signs, not distances: side is -1 for left and 1 for right, ahead is 1 for front and -1 for
    // rear. AddWheels multiplies them by the half track and half wheelbase.
    float side, ahead;
};
// In the order the wheel spinner and the car's controls list them.
constexpr WheelPlace kWheelPlaces[] = {{"Frontwheel_left", "WheelPivot_FL", -1, 1}, {"Frontwheel_right", "WheelPivot_FR", 1, 1},
                                       {"Rearwheel_left", "WheelPivot_RL", -1, -1}, {"Rearwheel_right", "WheelPivot_RR", 1, -1}};

void AddWheels(GameObject* car, const CarShape& shape) {
    auto* spinner = car->AddComponent<CarModelWheels>();
    // May be null when the template is not registered; the pivots and anchors are still made, just
    // without a wheel on them.
    const GameObject* fitted = engine::Resources::LoadTemplate("Alloy_1");
    for (std::size_t i = 0; i < std::size(kWheelPlaces); ++i) {
        const WheelPlace& w = kWheelPlaces[i];
        // The pivot sits at the hub, one radius above the ground. With a half track of 0.8 and a
        // half wheelbase of 1.3, the front left one is at x = -0.8, z = 1.3.
        auto* pivot = Child(car, w.pivot, {w.side * shape.halfTrack, shape.wheelRadius, w.ahead * shape.halfWheelbase});
        auto* anchor = Child(pivot, w.anchor);
        // The axle lies along x, so x takes the tyre's width while y and z take its radius. A
        // wheel fitted under the anchor must therefore be modelled at unit size.
        anchor->transform()->SetLocalScale({shape.wheelWidth, shape.wheelRadius, shape.wheelRadius});
        // The basic wheel until the car's fittings put their own on (right wheels turned round).
        if (fitted)
            if (GameObject* copy = engine::Instantiate(fitted, anchor->transform(), false))
                copy->transform()->SetLocalEulerAngles({0.0f, w.side > 0 ? 180.0f : 0.0f, 0.0f});
        // Both arrays are filled by table index, so reordering kWheelPlaces changes which wheel
        // each slot means.
        spinner->pivots[i] = pivot->transform();
        spinner->spinners[i] = anchor->transform();
    }
}

} // namespace

void AddPaintableBody(GameObject* car) {
    if (car) AddPaintableBody(car, CarShapeFor(car->name()));
}

void AddPaintableBody(GameObject* car, const CarShape& shape) {
    auto* projector = car ? car->GetComponent<TextureProjector>() : nullptr;
    if (!projector) return;
    // Must come before AddWheels, which loads "Alloy_1" and would otherwise miss the wheel
    // registered here.
    RegisterPaintableCarContent();
    const CarModelMeshes meshes = BuildCarModelMeshes(shape);
    auto* paint = Child(car, "PaintableBody");
    auto* body = MeshObject(paint, "BodyShell", meshes.body,
                            {Textured(BodyTexture()), Textured(engine::Texture2D::blackTexture())});
    // Only slot 0, the textured shell, is listed for decals; the black material in slot 1 is left
    // out.
    body->AddComponent<DecalableMesh>()->materials = {0};
    // Tinted dark: the paint under it shows through as through a real car's windows.
    auto* glass = MeshObject(paint, "Glass", meshes.glass, {Textured(BodyTexture(), Color(0.22f, 0.26f, 0.32f, 1))});
    glass->AddComponent<DecalableMesh>()->PaintThrough = true;
    // The paint shop's second colour tints the cabin's material.
    MeshObject(car, "Cabin", meshes.cabin, {Flat({0.1f, 0.1f, 0.12f, 1})});
    auto* under = MeshObject(paint, "Underbody", meshes.underbody, {Textured(engine::Texture2D::blackTexture())});
    under->AddComponent<DontPaintThrough>();
    MeshObject(paint, "Lights", meshes.lights,
               {Flat({1.0f, 0.97f, 0.86f, 1}, "Unlit/Color"), Flat({0.85f, 0.06f, 0.05f, 1}, "Unlit/Color"),
                Flat({0.08f, 0.08f, 0.09f, 1})});
    AddWheels(car, shape);

    const float half = shape.length * 0.5f;
    // The anchor stands 0.25 in from the tail, at the deck's height there: a car 4 long has half =
    // 2, so z = -1.75.
    Child(car, "Spoiler", {0, DeckHeight(shape, -half + 0.25f), -half + 0.25f});
    // Where a number plate goes: on the tail facing back, and on the nose.
    auto* plate = Child(car, "PlateAnchor", {0, shape.sill + 0.14f, -half - 0.02f});
    plate->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Child(car, "PlateAnchorFront", {0, shape.sill + 0.1f, half + 0.02f});
    auto* effects = Child(car, "WheelEffects");
    // Front before rear and left before right, the same order as kWheelPlaces. The four points
    // share one name, so only their order and position tell them apart. They lie at y = 0, where
    // the tyres touch the ground.
    for (float z : {shape.halfWheelbase, -shape.halfWheelbase})
        for (float x : {-shape.halfTrack, shape.halfTrack}) Child(effects, "Wheel_Effect", {x, 0.0f, z});
    // Left until last so that the projector starts with the complete set of parts.
    projector->EditorInit();
}

void RegisterPaintableCarContent() {
    // The spoiler template shows that this has already run. A wheel name would not do, since
    // plainer wheels may have been registered under the same names.
    if (engine::Resources::HasTemplate("Spoiler_1")) return;
    RegisterPaintShaders();
    // Every wheel type, in place of plainer ones registered before.
    for (const WheelStyle& style : kWheelStyles)
        for (const char* quality : {"", "_MED", "_LOW"})
            for (const char* place : {"", "_Garage"}) {
                // Six styles, three qualities and two places make 36 names, from "Alloy_1" to
                // "Alloy_8_LOW_Garage".
                const std::string name = "Alloy_" + std::to_string(style.number) + quality + place;
                // The name is captured by value because it ends with the loop pass; style can be a
                // reference because the table lasts as long as the program.
                engine::Resources::RegisterTemplate(name, [name, &style] { return Wheel(name, style); });
            }
    for (const char* name : {"Spoiler_1", "Spoiler_1_Garage"})
        engine::Resources::RegisterTemplate(name, [n = std::string(name)] {
            auto* g = GameObject::Create(n);
            // Both spoiler names run this same lambda body, so they share the one mesh, built when
            // the first spoiler is made.
            static const std::shared_ptr<engine::Mesh> mesh = BuildSpoilerMesh();
            g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
            g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Flat({0.1f, 0.1f, 0.11f, 1}));
            return g;
        });
    engine::Resources::RegisterTemplate("Effects/Body/Glow", [] {
        auto* g = GameObject::Create("Glow");
        g->AddComponent<CarEffect>();
        return g;
    });
    engine::Resources::RegisterTemplate("Effects/Wheel_Effects/Smoke", [] { return GameObject::Create("Smoke"); });
    engine::Resources::RegisterAsset("Effects/Animated Car Materials/Chrome", [] {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
        m->SetColor(Color(0.9f, 0.9f, 1.0f, 1));
        return m;
    });
}

} // namespace content
