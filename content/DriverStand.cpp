/*
 * Creates the garage's driver figures, their suits and helmets, the helmet market and the buttons
 * that lead to them, all from generated meshes, textures and clips. RegisterDriverContent puts
 * suits, helmets and market into Resources by name; this has to happen before the stand or the
 * market is built, since both load from there. BuildStand assembles two skinned figures and hands
 * their parts to a DriverCustomizer. The interface reaches the stand and the garage rig through
 * messages sent by name, not through direct calls. Market helmets live on a layer of their own,
 * which a separate camera draws over the interface.
 */
#include "content/DriverStand.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/HudContent.h"
#include "content/PopupCarousel.h"
#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "garage/AvatarMarket.h"
#include "garage/BallAnimation.h"
#include "garage/CameraRotate.h"
#include "garage/DriverCustomizer.h"
#include "garage/HelmetButton.h"
#include "ui/RotateObject.h"
#include "ui/UIGridSelected.h"
#include "world/HeaddressSway.h"

namespace content::driver_stand {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- generated looks

struct UvRect {
    // Low corner, then high corner, as fractions of the texture with v counted from the bottom.
    // The regions below are the same quarters that SuitPicture paints, so a change to one needs
    // the other.
    float u0, v0, u1, v1;
};
// Body texture regions: torso, arms, legs, skin.
constexpr UvRect kTorsoUv{0.0f, 0.5f, 0.5f, 1.0f}, kArmUv{0.5f, 0.5f, 1.0f, 1.0f}, kLegUv{0.0f, 0.0f, 0.5f, 0.5f},
    kSkinUv{0.5f, 0.0f, 1.0f, 0.5f};

// Light from above and the front: faces facing away are darker.
float Shade(Vector3 n) { return 0.62f + 0.28f * std::max(0.0f, n.y) + 0.16f * std::max(0.0f, n.z) - 0.1f * std::max(0.0f, -n.y); }

// Appends a box of size around centre to mesh, its faces showing uv, its vertices moved by bone.
void AddBox(engine::Mesh& mesh, Vector3 centre, Vector3 size, UvRect uv, int bone) {
    const engine::Mesh cube = engine::Mesh::Cube();
    // Taken before any vertex is added: it is the offset that makes the cube's own indices point
    // at the copies appended here. Without it a second box would draw the first one again.
    const int base = mesh.vertexCount();
    for (std::size_t i = 0; i < cube.vertices.size(); ++i) {
        const Vector3 v = cube.vertices[i];
        mesh.vertices.push_back(centre + Vector3(v.x * size.x, v.y * size.y, v.z * size.z));
        mesh.normals.push_back(cube.normals[i]);
        // Squeezes the cube's 0 to 1 coordinates into the given region, so each face of the box
        // shows that whole region.
        mesh.uv.push_back({uv.u0 + cube.uv[i].x * (uv.u1 - uv.u0), uv.v0 + cube.uv[i].y * (uv.v1 - uv.v0)});
        // The light is baked into the vertex colours: top faces get 0.90, the front 0.78, back and
        // sides 0.62 and undersides 0.52.
        const float s = Shade(cube.normals[i]);
        mesh.colors.push_back(Color(s, s, s, 1.0f));
        // The whole weight goes to one bone, so a box moves rigidly and does not bend at a joint.
        // Each vertex must get one entry in every array, this one included, or the arrays fall out
        // of step.
        engine::BoneWeight w;
        w.boneIndex0 = bone;
        w.weight0 = 1.0f;
        mesh.boneWeights.push_back(w);
    }
    // The index list is read, extended and set again as a whole, after the new vertices are in
    // place. Bounds are not updated here; BuildFigure does that once after its last box.
    std::vector<int> tris = mesh.triangles();
    for (int t : cube.triangles()) tris.push_back(base + t);
    mesh.SetTriangles(tris);
}

// A sphere of radius 0.5 squashed by scale, shaded by vertex colours of colour (fronts wind
// like the engine's cube: clockwise seen from outside).
std::shared_ptr<engine::Mesh> Sphere(Vector3 scale, Color colour, int rings = 8, int segments = 14) {
    // Since the radius is 0.5, scale gives the full width, height and depth: 0.24 makes a ball of
    // radius 0.12.
    auto mesh = std::make_shared<engine::Mesh>();
    for (int i = 0; i <= rings; ++i) {
        // Latitude runs from the bottom pole to the top pole inclusive, giving rings + 1 rows; the
        // first and last row each collapse to a point.
        const float lat = -1.5707963f + 3.1415927f * static_cast<float>(i) / static_cast<float>(rings);
        // The column at j == segments repeats the position of column 0 but carries u = 1, so the
        // texture closes at the seam and does not run backwards across the last strip.
        for (int j = 0; j <= segments; ++j) {
            // The negative direction is what makes the triangles below wind clockwise from
            // outside; turning the sign alone would show the sphere inside out.
            const float lon = -6.2831853f * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            mesh->vertices.push_back(Vector3(n.x * scale.x, n.y * scale.y, n.z * scale.z) * 0.5f);
            mesh->normals.push_back(n);
            mesh->uv.push_back({static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(rings)});
            const float s = Shade(n);
            mesh->colors.push_back(Color(colour.r * s, colour.g * s, colour.b * s, 1.0f));
        }
    }
    std::vector<int> tris;
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // Corners of one quad. With the default 14 segments a row has 15 vertices, so i = 1
            // and j = 2 give 17, 18, 32 and 33. At the poles one of the two triangles has no area,
            // which does no harm.
            const int p00 = i * row + j, p01 = p00 + 1, p10 = p00 + row, p11 = p10 + 1;
            for (int k : {p00, p10, p11, p00, p11, p01}) tris.push_back(k);
        }
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

// A box of one colour, shaded like the rest.
std::shared_ptr<engine::Mesh> ColouredBox(Vector3 size, Color colour) {
    // Starts from a copy of the cube and appends one colour per vertex, so it relies on the cube
    // coming without colours of its own.
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        mesh->vertices[i] = Vector3(mesh->vertices[i].x * size.x, mesh->vertices[i].y * size.y, mesh->vertices[i].z * size.z);
        const float s = Shade(mesh->normals[i]);
        mesh->colors.push_back(Color(colour.r * s, colour.g * s, colour.b * s, 1.0f));
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Each call makes a new material, so BuildFigure can set a suit texture on one without changing
// the other parts. Light comes from the vertex colours, as the shader is an unlit one.
std::shared_ptr<engine::Material> VertexColoured() {
    return std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
}

// With no parent the part stays at the top of the scene, which BuildHelmet uses for its root. With
// no mesh it is a bare transform, which serves for bones and anchors.
GameObject* Part(GameObject* parent, const std::string& name, Vector3 at, std::shared_ptr<engine::Mesh> mesh) {
    auto* go = GameObject::Create(name);
    // Passing false keeps the local values instead of the world pose, so the part follows the
    // parent's placement from the start.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    if (mesh) {
        // This renames the mesh it is given, so a mesh should not be shared between parts.
        mesh->SetName(name);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(VertexColoured());
    }
    return go;
}

// A suit picture: torso in primary with a band of secondary and a trim stripe, arms with
// secondary cuffs, legs in legs colour with a trim stripe, skin at the bottom right.
struct Suit {
    // Besides naming the asset, this string becomes both the name and the body texture of a
    // Combination in BuildStand.
    const char* name;
    Color primary, secondary, trim, legs;
};

// BuildStand sorts these by name: those containing "Driver_" go to the soccer driver, the rest to
// the racer. That makes four racing suits and three soccer suits.
const Suit kSuits[] = {
    {"Body/racerDiff1", {0.82f, 0.10f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.82f, 0.10f, 0.10f, 1}},
    {"Body/racerDiff2", {0.12f, 0.30f, 0.80f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.30f, 0.80f, 1}},
    {"Body/racerDiff3", {0.12f, 0.12f, 0.14f, 1}, {0.20f, 0.85f, 0.35f, 1}, {0.85f, 0.85f, 0.85f, 1}, {0.12f, 0.12f, 0.14f, 1}},
    {"Body/racerDiff4", {0.96f, 0.55f, 0.08f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.96f, 0.55f, 0.08f, 1}},
    {"Body/Driver_France", {0.10f, 0.20f, 0.60f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.10f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {"Body/Driver_Brazil", {0.98f, 0.85f, 0.10f, 1}, {0.10f, 0.55f, 0.25f, 1}, {0.10f, 0.55f, 0.25f, 1}, {0.10f, 0.25f, 0.70f, 1}},
    {"Body/Driver_Spain", {0.80f, 0.08f, 0.12f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.08f, 0.12f, 0.35f, 1}},
};

std::shared_ptr<engine::Texture2D> SuitPicture(const Suit& suit) {
    constexpr int kSize = 64, kHalf = 32;
    const Color skin(0.85f, 0.66f, 0.52f, 1.0f);
    std::vector<Color> pixels(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Position inside the 32-pixel quarter, so the limits below can be read from each
            // region's own bottom left corner.
            const int lx = x % kHalf, ly = y % kHalf;
            Color c;
            if (y >= kHalf && x < kHalf) {   // torso
                c = suit.primary;
                // Later lines win: where the band and the vertical stripe cross, as at lx 15 and
                // ly 13, the trim colour shows.
                if (ly >= 12 && ly < 18) c = suit.secondary;
                if (lx >= 14 && lx < 18) c = suit.trim;
            } else if (y >= kHalf) {          // arms: cuffs at the bottom
                c = ly < 6 ? suit.secondary : suit.primary;
            } else if (x < kHalf) {           // legs: boots at the bottom
                c = ly < 5 ? Color(0.08f, 0.08f, 0.08f, 1) : suit.legs;
                // The lower limit keeps the stripe off the five rows of boot.
                if (ly >= 5 && lx >= 13 && lx < 19) c = suit.trim;
            } else {
                c = skin;
            }
            pixels[static_cast<std::size_t>(y * kSize + x)] = c;
        }
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
    texture->SetPixels(pixels);
    return texture;
}

// ---- the driver figures

enum Bone { kHips, kSpine, kHead, kArmL, kArmR, kLegL, kLegR, kBoneCount };

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = wrap;
    return clip;
}

// Ends on the value it began with, so a looping clip repeats without a jump: Swing(2.4, 0, 3) is 0
// at the start, 3 at 1.2 seconds and 0 again at 2.4.
engine::AnimationCurve Swing(float seconds, float from, float to) {
    return engine::AnimationCurve({{0.0f, from}, {seconds * 0.5f, to}, {seconds, from}});
}

// Curve paths start at the object carrying the Animation, the figure's root, and must spell the
// part names BuildFigure gives. Renaming a bone there means changing the paths here.
void AddClips(engine::Animation* animation, bool soccer) {
    auto idle = Clip("idleStanding", engine::WrapMode::Loop);
    idle->SetCurve("Hips/Spine", "localEulerAngles.x", Swing(2.4f, 0.0f, 3.0f));
    // The arms get opposite signs so that they swing away from the body as mirror images.
    idle->SetCurve("Hips/Spine/ArmL", "localEulerAngles.z", Swing(2.4f, -5.0f, -8.0f));
    idle->SetCurve("Hips/Spine/ArmR", "localEulerAngles.z", Swing(2.4f, 5.0f, 8.0f));
    animation->AddClip(idle, "idleStanding");
    // Played once: the head reaches -40 degrees at 0.4 seconds, holds until 1.2 and is back at 0
    // by 1.6, ready for the next clip.
    auto look = Clip("LookAtCar", engine::WrapMode::Once);
    look->SetCurve("Hips/Spine/Head", "localEulerAngles.y", engine::AnimationCurve({{0.0f, 0.0f}, {0.4f, -40.0f}, {1.2f, -40.0f}, {1.6f, 0.0f}}));
    animation->AddClip(look, "LookAtCar");
    if (soccer) {
        // The 0.8 second period equals that of the ball's own "BallPlay" clip in AddBall; with
        // different lengths the kick and the bounce would drift apart.
        auto play = Clip("BallPlay", engine::WrapMode::Loop);
        play->SetCurve("Hips/LegR", "localEulerAngles.x", Swing(0.8f, 10.0f, -35.0f));
        play->SetCurve("Hips/Spine/ArmL", "localEulerAngles.z", Swing(0.8f, -8.0f, -18.0f));
        animation->AddClip(play, "BallPlay");
    }
    animation->clip = idle;
    animation->playAutomatically = false;   // the stand chooses the clip when it starts
}

// A standing figure: a bone tree under Hips with a skinned body, a helmet anchor on the head.
GameObject* BuildFigure(GameObject* parent, const std::string& name, bool soccer) {
    auto* root = Part(parent, name, {}, nullptr);
    // Offsets are relative to the parent, so heights add up: hips 0.95, spine 1.00, shoulders
    // 1.56, head 1.64 and helmet anchor 1.78. The body boxes below are given in figure space and
    // have to match these sums.
    auto* hips = Part(root, "Hips", {0, 0.95f, 0}, nullptr);
    auto* spine = Part(hips, "Spine", {0, 0.05f, 0}, nullptr);
    auto* head = Part(spine, "Head", {0, 0.64f, 0}, nullptr);
    auto* armL = Part(spine, "ArmL", {-0.3f, 0.56f, 0}, nullptr);
    auto* armR = Part(spine, "ArmR", {0.3f, 0.56f, 0}, nullptr);
    auto* legL = Part(hips, "LegL", {-0.11f, 0, 0}, nullptr);
    auto* legR = Part(hips, "LegR", {0.11f, 0, 0}, nullptr);
    // BuildStand looks this anchor up by its path to give the customizer a place for the helmet.
    Part(head, "HelmetAnchor", {0, 0.14f, 0}, nullptr);

    auto* bodyGo = Part(root, "body", {}, nullptr);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name + "Body");
    // Parts in the figure's space at its binding pose.
    AddBox(*mesh, {0, 1.31f, 0}, {0.46f, 0.62f, 0.26f}, kTorsoUv, kSpine);
    AddBox(*mesh, {0, 1.69f, 0}, {0.1f, 0.1f, 0.1f}, kSkinUv, kHead);   // neck
    AddBox(*mesh, {0, 1.75f, 0.02f}, {0.2f, 0.24f, 0.22f}, kSkinUv, kHead);
    // The arm box reaches from 0.99 to 1.57, so its top lies at the shoulder bone and a rotation
    // swings it from there. The legs are set against the hips in the same way.
    AddBox(*mesh, {-0.35f, 1.28f, 0}, {0.12f, 0.58f, 0.14f}, kArmUv, kArmL);
    AddBox(*mesh, {0.35f, 1.28f, 0}, {0.12f, 0.58f, 0.14f}, kArmUv, kArmR);
    AddBox(*mesh, {-0.35f, 0.95f, 0.01f}, {0.1f, 0.1f, 0.1f}, kSkinUv, kArmL);   // hands
    AddBox(*mesh, {0.35f, 0.95f, 0.01f}, {0.1f, 0.1f, 0.1f}, kSkinUv, kArmR);
    AddBox(*mesh, {-0.11f, 0.5f, 0}, {0.17f, 0.94f, 0.19f}, kLegUv, kLegL);
    AddBox(*mesh, {0.11f, 0.5f, 0}, {0.17f, 0.94f, 0.19f}, kLegUv, kLegR);
    mesh->RecalculateBounds();
    // This order must equal that of the Bone enum, because AddBox has stored the enum values as
    // indexes into this list.
    GameObject* bones[kBoneCount] = {hips, spine, head, armL, armR, legL, legR};
    auto* skin = bodyGo->AddComponent<engine::SkinnedMeshRenderer>();
    for (GameObject* bone : bones) {
        skin->bones.emplace_back(bone->transform());
        // Takes a vertex from the body's space through the world into the bone's space, in the
        // resting pose. The stand's position and yaw are in both matrices and cancel out, so the
        // figure can be built under a parent that is already placed. The bones must not have been
        // moved by a clip before this.
        mesh->bindposes.push_back(engine::WorldToLocalMatrix(*bone->transform()) * engine::LocalToWorldMatrix(*bodyGo->transform()));
    }
    skin->sharedMesh = mesh;
    auto material = VertexColoured();
    // Looks the default suit up by name, which is why AddDriverStand registers the content before
    // it builds anything.
    material->SetMainTexture(engine::Resources::Load<engine::Texture2D>(soccer ? DriverCustomizer::kSoccerBodyDefault
                                                                              : DriverCustomizer::kRacingBodyDefault));
    skin->SetSharedMaterial(material);
    // The Animation goes on the figure's root, since the clip paths begin at "Hips".
    AddClips(root->AddComponent<engine::Animation>(), soccer);
    return root;
}

// The soccer driver's ball at its right foot, bouncing while the driver plays with it.
void AddBall(GameObject* driver) {
    auto mesh = Sphere({0.24f, 0.24f, 0.24f}, Color(0.95f, 0.95f, 0.95f, 1));
    // Paints dark patches by vertex index, where 15 is the row length of Sphere's default 14
    // segments. Vertex 6 gives 2 + 1 = 3, divisible by 3, and turns dark; vertex 9 gives 3 + 1 = 4
    // and stays white. Another segment count would shift the pattern.
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        if ((static_cast<int>(i) / 3 + static_cast<int>(i) % 15 / 5) % 3 == 0) mesh->colors[i] = Color(0.1f, 0.1f, 0.1f, 1);
    // The height of 0.12 equals the ball's radius, so it rests on the ground beside the right
    // foot.
    auto* ball = Part(driver, "Ball", {0.2f, 0.12f, 0.42f}, mesh);
    auto* animation = ball->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    auto play = Clip("BallPlay", engine::WrapMode::Loop);
    // Moves the ball from its resting height of 0.12 up to 0.7 at 0.4 seconds and back down.
    play->SetCurve("", "localPosition.y", Swing(0.8f, 0.12f, 0.7f));
    animation->AddClip(play, "BallPlay");
    auto idle = Clip("Idle", engine::WrapMode::Loop);
    // Holds the resting height, so a switch from "BallPlay" in the middle of a bounce brings the
    // ball back to the ground.
    idle->SetCurve("", "localPosition.y", engine::AnimationCurve::Constant(0.0f, 1.0f, 0.12f));
    animation->AddClip(idle, "Idle");
    ball->AddComponent<BallAnimation>()->ballAnimation = animation;
}

// ---- helmets

struct Helmet {
    const char* name;      // resource name
    const char* caption;   // translation key
    Color shell, stripe;
    // Chooses the cloth branch in BuildHelmet; only the last entry of the table sets it.
    bool headdress = false;
};

// The order here is the order of the items in the market and of the list HelmetNames returns.
const Helmet kHelmets[] = {
    {"standardhelmet", "Standard helmet", {0.92f, 0.92f, 0.94f, 1}, {0.85f, 0.12f, 0.12f, 1}},
    {"redhelmet", "Red helmet", {0.80f, 0.08f, 0.10f, 1}, {0.98f, 0.80f, 0.10f, 1}},
    {"bluehelmet", "Blue helmet", {0.12f, 0.32f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
    {"carbonhelmet", "Carbon helmet", {0.14f, 0.14f, 0.16f, 1}, {0.20f, 0.85f, 0.35f, 1}},
    {"goldhelmet", "Gold helmet", {0.90f, 0.72f, 0.22f, 1}, {0.12f, 0.12f, 0.14f, 1}},
    {"ghutra", "Ghutra", {0.97f, 0.97f, 0.97f, 1}, {0.08f, 0.08f, 0.08f, 1}, true},
};

GameObject* BuildHelmet(const Helmet& h) {
    // The root is an empty holder, so the pieces keep their offsets when the helmet is placed and
    // scaled as one.
    auto* root = Part(nullptr, h.name, {}, nullptr);
    if (h.headdress) {
        // A white cloth over the head and down the back, held by a black cord.
        Part(root, "Cloth", {0, 0.0f, -0.02f}, Sphere({0.3f, 0.28f, 0.31f}, h.shell));
        Part(root, "Drape", {0, -0.17f, -0.1f}, ColouredBox({0.34f, 0.3f, 0.16f}, h.shell));
        Part(root, "Agal", {0, 0.06f, 0}, ColouredBox({0.31f, 0.04f, 0.31f}, h.stripe));
        root->AddComponent<HeaddressSway>();
        return root;
    }
    Part(root, "Shell", {}, Sphere({0.32f, 0.34f, 0.34f}, h.shell));
    // A thin sphere slightly larger than the shell, 0.345 against 0.34, so it stands just clear of
    // the surface along the middle and does not flicker against it.
    Part(root, "Stripe", {0, 0.005f, 0}, Sphere({0.07f, 0.345f, 0.345f}, h.stripe));
    // The visor's front lies at 0.185, a little ahead of the shell's 0.17, so it shows as a raised
    // plate.
    Part(root, "Visor", {0, -0.015f, 0.16f}, ColouredBox({0.22f, 0.085f, 0.05f}, {0.08f, 0.1f, 0.14f, 1}));
    return root;
}

// ---- the stand

// Where the stand faces: towards the garage camera's first pose.
constexpr float kStandX = -1.9f, kStandZ = -0.6f, kStandYaw = -25.0f;

GameObject* BuildStand() {
    auto* stand = GameObject::Create("DriverStand");
    // Kept inactive during assembly so that the DriverCustomizer does not start before its fields
    // are filled; the activation at the end lets it run.
    stand->SetActive(false);
    stand->transform()->SetPosition({kStandX, 0, kStandZ});
    stand->transform()->SetRotation(engine::Quaternion::Euler(0.0f, kStandYaw, 0.0f));
    GameObject* racer = BuildFigure(stand, "Racer", false);
    GameObject* soccer = BuildFigure(stand, "SoccerDriver", true);
    AddBall(soccer);
    auto* customizer = stand->AddComponent<DriverCustomizer>();
    // These paths repeat the part names from BuildFigure. A renamed part would not be found and
    // would leave its field without a target.
    auto find = [](GameObject* figure, const char* path) { return figure->transform()->Find(path); };
    customizer->driver1 = racer->transform();
    customizer->helmet = find(racer, "Hips/Spine/Head/HelmetAnchor");
    customizer->body = find(racer, "body");
    customizer->driver2 = soccer->transform();
    customizer->helmet2 = find(soccer, "Hips/Spine/Head/HelmetAnchor");
    customizer->body2 = find(soccer, "body");
    for (const Suit& suit : kSuits) {
        DriverCustomizer::Combination combo;
        combo.name = suit.name;
        combo.body_texture = suit.name;
        // For example, "Body/Driver_Spain" goes to colorCombinations2 and "Body/racerDiff1" to
        // colorCombinations.
        const bool soccerSuit = std::string(suit.name).find("Driver_") != std::string::npos;
        (soccerSuit ? customizer->colorCombinations2 : customizer->colorCombinations).push_back(combo);
    }
    stand->SetActive(true);
    return stand;
}

// ---- interface

// Sends a message to the scene's driver stand when clicked.
class DriverStandMessage : public engine::Behaviour {
public:
    DriverStandMessage() { RegisterMessage("OnClick", &DriverStandMessage::OnClick); }
    std::string message;
    void OnClick() {
        // The stand is looked up at each click and not stored, so the button may be built before
        // the stand. With no stand in the scene, a click does nothing.
        if (auto* stand = engine::FindObjectOfType<DriverCustomizer>()) stand->gameObject()->SendMessage(message);
    }
};

// Hides its children while any of the panels is shown.
class YieldToPanels : public engine::Behaviour {
public:
    std::vector<engine::Ref<GameObject>> panels;
    // Runs the panel references through the map, so that they can be redirected along with the
    // object that holds them.
    void RemapReferences(const engine::ReferenceMap& map) override {
        for (auto& p : panels) map.Remap(p);
    }

protected:
    void OnLateFrame() override {
        bool covered = false;
        // A reference that is empty counts as a panel that is not shown.
        for (auto& p : panels) covered = covered || (p && p->activeSelf());
        // Only children whose state is wrong are switched: with a panel open, an active child is
        // turned off and a hidden one left alone. The holder itself stays active, because it has
        // to keep getting frames to bring its children back.
        for (engine::Transform* child : transform()->children())
            if (child->gameObject()->activeSelf() == covered) child->gameObject()->SetActive(!covered);
    }
};

// Sends its message to the garage rig when clicked.
class MarketRigMessage : public engine::Behaviour {
public:
    MarketRigMessage() { RegisterMessage("OnClick", &MarketRigMessage::OnClick); }
    std::string message;
    void OnClick() {
        // Without a rig in the scene the click is dropped.
        if (CameraRotate* rig = CameraRotate::instance.get()) rig->gameObject()->SendMessage(message);
    }
};

// The market's helmets are drawn by a lens of their own above the screen's pictures (the
// interface is drawn after a camera's meshes), posed like the scene's interface camera.
constexpr int kHelmetLayer = 29;

// Copies its pose and view from the interface camera every frame, so the helmets stay lined up
// with the item frames if that camera moves or changes size. Until such a camera is found the lens
// keeps the values BuildMarket gave it.
class HelmetLens : public engine::Behaviour {
protected:
    void OnLateFrame() override {
        auto* lens = GetComponent<engine::Camera>();
        if (!lens) return;
        for (engine::Camera* c : engine::Camera::allCameras()) {
            // Skips itself, perspective cameras and cameras that do not draw the interface layer.
            // The first one left is used and the search ends there.
            if (c == lens || !c->orthographic || (c->cullingMask & (1 << theme::kUiLayer)) == 0) continue;
            transform()->SetPosition(c->transform()->position());
            transform()->SetRotation(c->transform()->rotation());
            lens->orthographicSize = c->orthographicSize;
            lens->nearClipPlane = c->nearClipPlane;
            lens->farClipPlane = c->farClipPlane;
            // Half a step higher means the lens draws after the interface camera but before a
            // camera one full step above it.
            lens->depth = c->depth + 0.5f;
            return;
        }
    }
};

// The pitch of the row. Items are 136 wide, which leaves 14 between neighbours.
constexpr float kItemWidth = 150.0f;
constexpr Vector2 kItemSize{136.0f, 150.0f};

GameObject* BuildMarket() {
    auto* root = ScreenRoot("BuyAvatar");
    auto* panel = theme::Node(root, "Panel");
    theme::Panel(panel, "Background", {}, {1000, 420}, 100);
    theme::Text(panel, "Title", "Helmets", {0, 170}, theme::TextSize::kTitle, theme::Colours::kText, 102);
    auto* market = root->AddComponent<AvatarMarket>();
    auto* lensGo = GameObject::Create("HelmetLens");
    lensGo->transform()->SetParent(root->transform(), false);
    auto* lens = lensGo->AddComponent<engine::Camera>();
    lens->orthographic = true;
    // Size and depth are starting values, replaced as soon as HelmetLens finds the interface
    // camera.
    lens->orthographicSize = 1.0f;
    lens->cullingMask = 1 << kHelmetLayer;
    // Clears depth but not colour: the interface already drawn stays visible behind the helmets,
    // and its depth cannot hide them.
    lens->clearFlags = engine::CameraClearFlags::Depth;
    lens->depth = 12.0f;
    lensGo->AddComponent<HelmetLens>();

    auto* row = theme::Node(panel, "HelmetRow", {0, 10});
    auto* grid = row->AddComponent<engine::UIGrid>();
    // The same width is used for placing the items below, so their first positions agree with the
    // grid's layout.
    grid->cellWidth = kItemWidth;
    auto* carousel = row->AddComponent<UIGridSelected>();
    carousel->name = "helmets";
    carousel->saveSelected = true;
    // Selections are passed on to the root, the object that carries AvatarMarket.
    carousel->forwardOnSelect.emplace_back(root);
    market->helmets = carousel;
    row->AddComponent<CarouselWindow>();
    HelmetButton* previous = nullptr;
    int index = 0;
    for (const Helmet& h : kHelmets) {
        auto* item = theme::Node(row, h.name, {kItemWidth * static_cast<float>(index), 0});
        theme::Panel(item, "Background", {}, kItemSize, 102, theme::Colours::kPanelLight);
        // Items take the navigation orders 0 to 5; the close button's 20 puts it after them.
        theme::MakePressable(item, kItemSize, index);
        item->AddComponent<CarouselClick>()->grid = carousel;
        // The helmet itself, turned a little towards the player and spinning while selected.
        auto* turntable = Part(item, "Turntable", {0, 14, -40}, nullptr);
        // Loads the helmet by name, so its template must be registered by the time the market is
        // built. The tilt and facing are set on the model while the spin turns its parent, so
        // spinning does not undo them.
        auto* model = engine::Instantiate(engine::Resources::LoadTemplate(h.name), turntable->transform());
        model->SetName("Model");
        // Helmets are modelled in metres and the interface in layout units: a shell 0.32 wide
        // becomes about 83 units, inside the 136 of its item.
        model->transform()->SetLocalScale({260, 260, 260});
        model->transform()->SetLocalRotation(engine::Quaternion::Euler(8.0f, 205.0f, 0.0f));
        // Has to follow the Instantiate call so that the model's parts are moved to the layer too;
        // otherwise the lens would not draw them.
        SetLayerBelow(turntable, kHelmetLayer);
        theme::Text(item, "Name", h.caption, {0, -56}, theme::TextSize::kSmall, theme::Colours::kText, 104);
        auto* spin = turntable->AddComponent<RotateObject>();
        spin->speed = 90.0f;
        spin->SetEnabled(false);
        auto* button = item->AddComponent<HelmetButton>();
        button->helmetName = h.caption;
        // Links neighbours both ways: the second helmet's Left is the first, and the first's Right
        // is the second. The ends are not joined, so the first has no Left and the last no Right.
        if (previous) {
            previous->Right = button;
            button->Left = previous;
        }
        previous = button;
        ++index;
    }
    auto* close = theme::Button(panel, "CloseButton", "Close", {0, -170}, {160, 44}, 104, theme::ButtonStyle::Secondary);
    close->GetComponent<engine::UIKeyNavigation>()->order = 20;
    close->AddComponent<MarketRigMessage>()->message = "EnableGUI";
    return root;
}

} // namespace content::driver_stand

namespace content {

void RegisterDriverContent() {
    using namespace driver_stand;
    // One helmet's template stands for the whole set, so repeated calls return here. The name has
    // to stay in kHelmets, or each call would register everything again.
    if (engine::Resources::HasTemplate("standardhelmet")) return;
    for (const Suit& suit : kSuits) {
        // The builder keeps its own copy, so it does not depend on the loop's reference when it is
        // called later.
        const Suit s = suit;
        engine::Resources::RegisterAsset(suit.name, [s] { return SuitPicture(s); });
    }
    for (const Helmet& helmet : kHelmets) {
        const Helmet h = helmet;
        engine::Resources::RegisterTemplate(helmet.name, [h] { return BuildHelmet(h); });
    }
    engine::Resources::RegisterTemplate("BuyAvatar", &BuildMarket);
}

engine::GameObject* AddDriverStand() {
    // Comes first because the figures load their suits by name. Calling it again after an earlier
    // registration has no effect.
    RegisterDriverContent();
    // The garage camera leaves the market's helmets to the market's own lens.
    if (engine::GameObject* main = engine::GameObject::Find("MainCamera"))
        if (auto* camera = main->GetComponent<engine::Camera>()) camera->cullingMask &= ~(1 << driver_stand::kHelmetLayer);
    return driver_stand::BuildStand();
}

void BuildDriverButtons(engine::GameObject* content, int order) {
    using namespace driver_stand;
    // Under the driver, between the car's name row and the right arrow (the shop column holds the
    // right edge); they step aside while the paint shop's colour panels are open.
    auto* holder = theme::Node(content, "DriverButtons");
    // Both buttons use the order the caller passes. They are 120 wide and 130 apart, which leaves
    // a gap of 10.
    auto* outfit = theme::Button(holder, "OutfitButton", "Outfit", {175, -112}, {120, 40}, 4, theme::ButtonStyle::Secondary,
                                 theme::Glyphs::kUser);
    outfit->GetComponent<engine::UIKeyNavigation>()->order = order;
    outfit->AddComponent<DriverStandMessage>()->message = "Change";
    auto* helmets = theme::Button(holder, "HelmetShopButton", "Helmet", {305, -112}, {120, 40}, 4, theme::ButtonStyle::Secondary,
                                  theme::Glyphs::kUser);
    helmets->GetComponent<engine::UIKeyNavigation>()->order = order;
    helmets->AddComponent<MarketRigMessage>()->message = "ShowBuyAvatarGUI";
    // Sits on the holder, so it hides the two buttons as its children without switching itself
    // off.
    auto* yield = holder->AddComponent<YieldToPanels>();
    // Looks the panels up once, now: they must already hang under content when this is called, and
    // one that is not found is simply not watched.
    for (const char* panel : {"PrimaryPaint", "SecondaryPaint"})
        if (engine::Transform* t = content->transform()->Find(panel)) yield->panels.emplace_back(t->gameObject());
}

const std::vector<std::string>& HelmetNames() {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // reference. It contains the resource names, not the captions shown in the market.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& h : driver_stand::kHelmets) out.emplace_back(h.name);
        return out;
    }();
    return names;
}

} // namespace content
