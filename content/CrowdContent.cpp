/*
 * Builds the spectators of the soccer arena out of merged coloured boxes. Each gallery holds one
 * mesh per animation frame and leaves the switching to CrowdAnimation; the robot blocks are static
 * meshes handed to SoccerRobotCrowd with a table of how to look and sound per level.
 * BuildSoccerArenaCrowd makes new galleries and a new collision loader on each call, but the robot
 * crowd only while no instance exists. The stand colliders are separate: they are a template,
 * registered once by RegisterCrowdContent.
 */
#include "content/CrowdContent.h"

#include <memory>

#include "content/ContentObjects.h"
#include "content/PhysicsLayers.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "session/arena/CollisionLoader.h"
#include "session/arena/CrowdAnimation.h"
#include "session/arena/SoccerRobotCrowd.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kCrowdHalfWidth = kPitchWidth / 2.0f;
constexpr float kCrowdHalfLength = kPitchLength / 2.0f;
// The galleries: a ledge along each side wall, high above the team boards.
constexpr float kGalleryY = 17.0f, kGalleryDepth = 3.0f, kGalleryLength = 150.0f;
// Distance between neighbouring fans along the gallery, in units.
constexpr float kFanPitch = 2.5f;
constexpr int kFanFrames = 3;
constexpr float kCheerSeconds = 0.6f;
// The robot crowd: a block of seats over each end wall's goal.
constexpr float kRobotY = 21.0f, kRobotWidth = 40.0f, kRobotHeight = 6.0f;

const Color kFanColours[] = {{0.85f, 0.2f, 0.18f, 1.0f}, {0.2f, 0.4f, 0.9f, 1.0f}, {0.95f, 0.85f, 0.3f, 1.0f},
                             {0.9f, 0.9f, 0.9f, 1.0f}};

GameObject* CrowdChild(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// Adds a box to a mesh being merged: centre, size, vertex colour.
void AddBox(engine::Mesh& into, Vector3 centre, Vector3 size, Color colour) {
    // Built once and shared by all boxes; only its data is copied.
    static const engine::Mesh cube = engine::Mesh::Cube();
    // Read before any vertex is added, because the cube's indices count from zero. With 24
    // vertices already in the mesh, cube index 5 becomes 29.
    const int base = into.vertexCount();
    for (std::size_t i = 0; i < cube.vertices.size(); ++i) {
        const Vector3 v = cube.vertices[i];
        into.vertices.push_back(Vector3(centre.x + v.x * size.x, centre.y + v.y * size.y, centre.z + v.z * size.z));
        // Boxes are scaled along the axes only, so the cube's face normals hold without change.
        into.normals.push_back(cube.normals[i]);
        into.uv.push_back(cube.uv[i]);
        into.colors.push_back(colour);
    }
    // The index list is taken out, extended and set back whole, after the vertices it refers to
    // are in place.
    std::vector<int> tris = into.triangles();
    for (int index : cube.triangles()) tris.push_back(base + index);
    into.SetTriangles(std::move(tris));
}

engine::MeshRenderer* Draw(GameObject* g, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    // AddBox writes the vertices directly, so the bounds are computed here, before the mesh is
    // handed over.
    mesh->RecalculateBounds();
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto* renderer = g->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// One frame of a gallery's fans along z: every fan stands, frame by frame a different third
// of them with raised arms.
GameObject* FanFrame(GameObject* parent, int frame, float inward) {
    GameObject* g = CrowdChild(parent, ("Frame" + std::to_string(frame)).c_str());
    auto mesh = std::make_shared<engine::Mesh>();
    int k = 0;
    // Runs from -74 in steps of 2.5 while below 75, which gives 60 fans, the last at 73.5.
    for (float z = -kGalleryLength / 2.0f + 1.0f; z < kGalleryLength / 2.0f; z += kFanPitch, ++k) {
        const Color colour = kFanColours[k % 4];
        // In frame 1, fans 1, 4, 7 and so on cheer. Colours repeat every four fans and cheering
        // every three, so the cheering fans of a frame are of mixed colours.
        const bool cheering = k % kFanFrames == frame;
        // Cheering is shown by a taller body: the head's centre moves from 2.6 up to 3.3, while
        // the foot of the body stays at 0.5.
        const float height = cheering ? 2.2f : 1.5f;
        AddBox(*mesh, Vector3(inward * 0.6f, 0.5f + height / 2.0f, z), Vector3(0.8f, height, 0.8f), colour);
        AddBox(*mesh, Vector3(inward * 0.6f, 1.1f + height, z), Vector3(0.6f, 0.6f, 0.6f), Color(0.93f, 0.76f, 0.6f, 1.0f));
    }
    Draw(g, mesh, ColourMaterial("Diffuse", Color::white()));
    return g;
}

void Galleries(GameObject* root) {
    for (float side : {-1.0f, 1.0f}) {
        // Points from the side wall towards the pitch: the west gallery at negative x looks along
        // positive x. The rail and the fans are offset by it.
        const float inward = -side;
        // Half the ledge's depth inside the pitch's half width, so its outer edge meets that line.
        const float x = side * (kCrowdHalfWidth - kGalleryDepth / 2.0f);
        GameObject* gallery = CrowdChild(root, side < 0.0f ? "GalleryWest" : "GalleryEast", Vector3(x, kGalleryY, 0.0f));
        auto ledge = std::make_shared<engine::Mesh>();
        AddBox(*ledge, Vector3::zero(), Vector3(kGalleryDepth, 0.5f, kGalleryLength), Color(0.32f, 0.34f, 0.4f, 1.0f));
        AddBox(*ledge, Vector3(inward * kGalleryDepth / 2.0f, 0.6f, 0.0f), Vector3(0.2f, 0.7f, kGalleryLength),
               Color(0.8f, 0.8f, 0.85f, 1.0f));
        Draw(CrowdChild(gallery, "Ledge"), ledge, ColourMaterial("Diffuse", Color::white()));
        GameObject* fans = CrowdChild(gallery, "Fans");
        auto* animation = fans->AddComponent<CrowdAnimation>();
        animation->type = CrowdAnimation::AnimationType::PingPong;
        animation->duration = kCheerSeconds;
        // Frames are appended in index order, which is the order the ping-pong runs through and
        // back.
        for (int f = 0; f < kFanFrames; ++f) animation->frames.emplace_back(FanFrame(fans, f, inward));
    }
}

std::shared_ptr<engine::Material> RobotMaterial(const char* shader, Color colour) { return ColourMaterial(shader, colour); }

void RobotCrowd() {
    // The crowd outlives the scene that built it, so building the arena again must not add a
    // second one.
    if (SoccerRobotCrowd::instance) return;
    GameObject* root = GameObject::Create("SoccerRobotCrowd");
    // Kept inactive until the end, so that the blocks, the sound and the level table are all
    // filled in before the crowd becomes active.
    root->SetActive(false);
    auto* crowd = root->AddComponent<SoccerRobotCrowd>();
    for (float side : {-1.0f, 1.0f}) {
        // Red stands at the negative z end and blue at the positive one, each 1.5 units inside the
        // pitch's half length.
        GameObject* block = CrowdChild(root, side < 0.0f ? "RobotsRed" : "RobotsBlue",
                                       Vector3(0.0f, kRobotY, side * (kCrowdHalfLength - 1.5f)));
        auto mesh = std::make_shared<engine::Mesh>();
        AddBox(*mesh, Vector3::zero(), Vector3(kRobotWidth, kRobotHeight, 1.0f), Color(0.55f, 0.58f, 0.65f, 1.0f));
        int k = 0;
        // Sixteen columns from -18.5 to 19 in two rows make 32 robots a block. The -side offset
        // puts them on the face towards the pitch, and the tint alternates by column.
        for (float x = -kRobotWidth / 2.0f + 1.5f; x < kRobotWidth / 2.0f; x += 2.5f, ++k)
            for (float y : {-1.5f, 1.0f})
                AddBox(*mesh, Vector3(x, y, -side * 0.6f), Vector3(1.0f, 1.6f, 0.4f), k % 2 ? Color::white() : Color(0.8f, 0.85f, 1.0f, 1.0f));
        Draw(block, mesh, RobotMaterial("Diffuse", Color::white()));
        crowd->subObjects.emplace_back(block->transform());
    }
    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->clip = engine::AudioClip::Create("CrowdRoar", 22050, 1, 22050);
    sound->loop = true;
    // The source does not start by itself; the crowd component is given it below.
    sound->playOnAwake = false;
    crowd->sound = sound;
    const auto day = RobotMaterial("Diffuse", Color(0.9f, 0.9f, 0.95f, 1.0f));
    const auto night = RobotMaterial("Unlit/Texture", Color(0.55f, 0.7f, 1.0f, 1.0f));
    for (const std::string& level : CrowdArenaScenes()) {
        SoccerRobotCrowd::LevelInfo info;
        info.level = level;
        // The choice goes by the scene's name: SoccerDrift_Night contains "Night" and takes the
        // unlit material, while SoccerDrift and SoccerDrift_CTF share the day one.
        info.material = level.find("Night") != std::string::npos ? night : day;
        crowd->materials.push_back(info);
    }
    for (const std::string& level : CrowdHiddenScenes()) {
        SoccerRobotCrowd::LevelInfo info;
        info.level = level;
        // Hidden levels get no material, as nothing of the crowd is to be seen or heard there.
        info.hidden = true;
        info.playSound = false;
        crowd->materials.push_back(info);
    }
    root->SetActive(true);
}

// The stands' colliders outside the pitch walls, a quarter of the ring each.
GameObject* MakeStandColliders() {
    // The layers are registered before kLayerWall is used below.
    RegisterPhysicsLayers();
    GameObject* root = GameObject::Create(kStandCollidersTemplate);
    // Wall thickness. The side walls' inner faces lie 1 unit outside the pitch's half width, and
    // their centres half a thickness further out.
    const float t = 4.0f;
    const Vector3 sides[] = {{-(kCrowdHalfWidth + 1.0f + t / 2.0f), 0.0f, 0.0f}, {kCrowdHalfWidth + 1.0f + t / 2.0f, 0.0f, 0.0f}};
    for (const Vector3& at : sides) {
        GameObject* g = CrowdChild(root, "StandWall", Vector3(at.x, kPitchHeight / 2.0f, 0.0f));
        g->SetLayer(kLayerWall);
        // The length reaches 4 units past the goal depth at both ends. The end walls begin 1 unit
        // past it, so the two overlap by 3 units and the corners are closed.
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(t, kPitchHeight, kPitchLength + 2.0f * (kGoalDepth + t)));
    }
    for (float side : {-1.0f, 1.0f}) {
        // Measured from behind the goal rather than from the end line, which leaves room for the
        // goal's depth.
        GameObject* g = CrowdChild(root, "StandEnd", Vector3(0.0f, kPitchHeight / 2.0f, side * (kCrowdHalfLength + kGoalDepth + 1.0f + t / 2.0f)));
        g->SetLayer(kLayerWall);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(kPitchWidth + 2.0f * t, kPitchHeight, t));
    }
    return root;
}

} // namespace

const std::vector<std::string>& CrowdArenaScenes() {
    static const std::vector<std::string> scenes = {"SoccerDrift", "SoccerDrift_Night", "SoccerDrift_CTF"};
    return scenes;
}

// A scene belongs in this list or in CrowdArenaScenes, not both: RobotCrowd adds one table entry
// for each name it finds in either.
const std::vector<std::string>& CrowdHiddenScenes() {
    static const std::vector<std::string> scenes = {"MainmenuGarage", "ParkingDrift", "Solvance", "AirportDrift",
                                                    "SkiZantharDrift", "TestTrack", "TestLevel", "track1",
                                                    "PathChallenge", "DrivingTutorial"};
    return scenes;
}

void RegisterCrowdContent() {
    engine::Resources::RegisterTemplate(kStandCollidersTemplate, [] { return MakeStandColliders(); });
}

void BuildSoccerArenaCrowd() {
    Galleries(CrowdChild(nullptr, "Stands"));
    RobotCrowd();
    CrowdChild(nullptr, "CollisionLoader")->AddComponent<CollisionLoader>();
}

} // namespace content
