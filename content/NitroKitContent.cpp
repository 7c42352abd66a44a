/*
 * Builds a nitro kit out of scaled cubes and gives a car an empty mount for it. The two halves are
 * tied by name only, "nostank" and "NOS_kit": nothing here parents the kit to the mount.
 */
#include "content/NitroKitContent.h"

#include <memory>

#include "content/ContentObjects.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// On the boot lid of the session car (its body's top at 0.8 m, its back at -2.1 m).
constexpr Vector3 kTankAt{0.0f, 0.8f, -1.55f};

// The parts share one static cube mesh and get their size from the local scale alone, so editing
// the mesh for one part would change them all.
GameObject* KitPart(GameObject* parent, const char* name, Vector3 at, Vector3 size, Color colour) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalScale(size);
    static const auto cube = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    g->AddComponent<engine::MeshFilter>()->sharedMesh = cube;
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(ColourMaterial("Diffuse", colour));
    return g;
}

GameObject* MakeNitroKit() {
    GameObject* kit = GameObject::Create("NOS_kit");
    kit->transform()->SetLocalPosition(Vector3(0.0f, 0.12f, 0.0f));
    // The bottles are 0.22 wide and centred at z = -0.16 and 0.16, which leaves a gap of 0.1
    // between them. The 0.6 strap reaches 0.03 past each outer side.
    for (float z : {-0.16f, 0.16f}) {
        KitPart(kit, "Bottle", Vector3(0.0f, 0.0f, z), Vector3(0.9f, 0.22f, 0.22f), Color(0.15f, 0.35f, 0.9f, 1.0f));
        KitPart(kit, "Valve", Vector3(0.5f, 0.0f, z), Vector3(0.1f, 0.14f, 0.14f), Color(0.8f, 0.8f, 0.82f, 1.0f));
    }
    KitPart(kit, "Strap", Vector3(0.0f, 0.0f, 0.0f), Vector3(0.06f, 0.26f, 0.6f), Color(0.1f, 0.1f, 0.1f, 1.0f));
    return kit;
}

} // namespace

// A null car is ignored. Each call adds another mount, so call it once per car.
void AddNitroTank(GameObject* car) {
    if (!car) return;
    GameObject* tank = GameObject::Create("nostank");
    tank->transform()->SetParent(car->transform(), false);
    tank->transform()->SetLocalPosition(kTankAt);
}

void RegisterNitroKit() {
    engine::Resources::RegisterTemplate("NOS_kit", [] { return MakeNitroKit(); });
}

} // namespace content
