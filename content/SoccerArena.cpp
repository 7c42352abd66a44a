/*
 * Assembles the physical and game-play side of the soccer scenes out of box colliders without
 * renderers, goal triggers, entrance zones and cannons, and dresses the ball and the car.
 * RegisterSoccerArena stores templates and scene builders, and a scene's objects appear when its
 * builder runs. A builder lays the pitch first, then the driving scene, whose main object the
 * spawns and the HUD take, then goals, extras, replay objects, looks and crowd. Colliders and
 * drawn looks agree because both take their gaps from Mouths and their sizes from the pitch and
 * goal constants, so change a gap there.
 */
#include "content/SoccerArena.h"

#include "content/CaptureFieldHud.h"
#include "content/CrowdContent.h"
#include "content/SoccerArenaLooks.h"
#include "content/SoccerArenaSpawns.h"

#include <cmath>
#include <vector>

#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/HudContent.h"
#include "content/PhysicsLayers.h"
#include "content/ReplayContent.h"
#include "content/SessionContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/MeshAnimator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UILabel.h"
#include "platform/NetworkView.h"
#include "session/arena/ArenaMarkers.h"
#include "session/arena/BFGManager.h"
#include "session/arena/BallSpawnPoint.h"
#include "session/arena/FollowBallOnActive.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/GoalMarker.h"
#include "session/arena/NetworkBall.h"
#include "session/arena/RPCBall.h"
#include "session/arena/SoccerBallBouncer.h"
#include "world/Jumper.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kHalfWidth = kPitchWidth / 2.0f;
constexpr float kHalfLength = kPitchLength / 2.0f;
// Walls sit outside the playing area by half this thickness, so their inner faces lie exactly at x
// +-60 and z +-90.
constexpr float kWallThickness = 1.0f;
// With 20 m mouths the capture gaps run from 20 to 40 m either side of the middle, leaving 20 m of
// wall at the corners and 40 m between the goals.
constexpr float kCaptureMouthX = 30.0f;
// One step's push (30 kg, 0.02 s) of 20 m/s: the shot rolls past the centre circle.
constexpr float kCannonPower = 30000.0f;

// The position is an offset in the parent's frame, so a child of an object at the origin can be
// given world coordinates.
GameObject* Child(GameObject* parent, const char* name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// A new material per call, so recolouring one trail or glow leaves the others alone.
std::shared_ptr<engine::Material> Unlit() {
    return std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
}

// A collider without a renderer: what the player sees in its place is drawn by the arena looks.
GameObject* Slab(GameObject* parent, const char* name, int layer, Vector3 centre, Vector3 size) {
    GameObject* g = Child(parent, name, centre);
    g->SetLayer(layer);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
}

// The spark template is loaded while the wall is built, so "HitWallSpark" has to be registered
// before a pitch is; RegisterSoccerArena does that ahead of adding its scenes.
GameObject* Wall(GameObject* parent, const char* name, Vector3 centre, Vector3 size) {
    GameObject* g = Slab(parent, name, kLayerWall, centre, size);
    g->AddComponent<HitWallEffect>()->Effect = engine::Resources::LoadTemplate("HitWallSpark");
    return g;
}

// The mouths' x centres at each end.
std::vector<float> Mouths(bool capture) {
    // Keep the mouths in ascending x and apart: the wall builders sweep from west to east, and an
    // unsorted list would give EndWall a negative width.
    if (capture) return {-kCaptureMouthX, kCaptureMouthX};
    return {0.0f};
}

// An end wall from x -60 to 60 with gaps at the mouths, a lintel over each, and the boxes.
void EndWall(GameObject* root, float z, const std::vector<float>& mouths) {
    // The sign points away from the pitch, so one set of formulas serves both ends: z -90 puts the
    // wall's centre at -90.5, and z 90 puts it at 90.5.
    const float side = z < 0.0f ? -1.0f : 1.0f;
    const float wz = z + side * kWallThickness / 2.0f;
    float from = -kHalfWidth;
    for (float m : mouths) {
        // Solid wall from the end of the last gap to the start of this one. With a single mouth at
        // 0 that is -60 to -10: centre -35, width 50.
        const float to = m - kGoalWidth / 2.0f;
        Wall(root, "EndWall", Vector3((from + to) / 2.0f, kPitchHeight / 2.0f, wz), Vector3(to - from, kPitchHeight, kWallThickness));
        // The wall above the opening: 30 - 8 = 22 m high, centred at 8 + 11 = 19 m.
        const float lintel = kPitchHeight - kGoalHeight;
        Wall(root, "Lintel", Vector3(m, kGoalHeight + lintel / 2.0f, wz), Vector3(kGoalWidth, lintel, kWallThickness));
        // The goal box behind the line: posts and sides, back, roof.
        const float boxZ = z + side * kGoalDepth / 2.0f;
        // The side boxes stand half their 1 m width outside the mouth, so the opening keeps its
        // full 20 m: for a mouth at 0 they are centred at +-10.5 with inner faces at +-10.
        for (float px : {m - kGoalWidth / 2.0f - 0.5f, m + kGoalWidth / 2.0f + 0.5f}) {
            Wall(root, "GoalPost", Vector3(px, kGoalHeight / 2.0f, boxZ), Vector3(1.0f, kGoalHeight, kGoalDepth));
        }
        // Two metres wider than the mouth to close the corners behind the 1 m side boxes. Its
        // inner face lies at the full goal depth, 98 m from the centre.
        Wall(root, "GoalBack", Vector3(m, kGoalHeight / 2.0f, z + side * (kGoalDepth + 0.5f)), Vector3(kGoalWidth + 2.0f, kGoalHeight, 1.0f));
        Wall(root, "GoalRoof", Vector3(m, kGoalHeight + 0.5f, boxZ), Vector3(kGoalWidth + 2.0f, 1.0f, kGoalDepth));
        from = m + kGoalWidth / 2.0f;
    }
    // The stretch after the last mouth, 10 to 60 for a single one; the loop leaves `from` at that
    // mouth's far edge.
    Wall(root, "EndWall", Vector3((from + kHalfWidth) / 2.0f, kPitchHeight / 2.0f, wz),
         Vector3(kHalfWidth - from, kPitchHeight, kWallThickness));
}

GameObject* Effect(GameObject* parent, const char* name) {
    GameObject* g = Child(parent, name);
    g->SetActive(false);
    return g;
}

// The goal stays inactive while its trigger, fields and effect children are put together and is
// switched on as the last step, so add new parts before that. Its origin is at ball-centre height,
// 2 m up, and the children's heights count from there.
void Goal(const char* name, int id, FootballTeam team, float x, float z, bool crowd) {
    const float side = z < 0.0f ? -1.0f : 1.0f;
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->SetLayer(kLayerGoal);
    g->transform()->SetPosition(Vector3(x, kBallRadius, z));
    // The trigger lies wholly behind the line: a ball touches it once it is fully across.
    auto* trigger = g->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // A ball 4 m across is fully over when its leading edge is 4 m behind the line, so the trigger
    // covers depths 4 to 8: centre 6, size 4. Subtracting the ball radius from the height cancels
    // the goal's own 2 m lift, so the box spans y 0 to 8.
    const float front = 2.0f * kBallRadius;
    trigger->SetCenter(Vector3(0.0f, kGoalHeight / 2.0f - kBallRadius, side * (front + (kGoalDepth - front) / 2.0f)));
    trigger->SetSize(Vector3(kGoalWidth, kGoalHeight, kGoalDepth - front));
    auto* goal = g->AddComponent<FootballGoal>();
    goal->Id = id;
    goal->Team = team;
    // 5.5 m behind the line: a ball of radius 2 held here reaches 7.5 m and stays half a metre
    // clear of the back wall.
    goal->freezBallPos = Child(g, "freezBallPos", Vector3(0.0f, 0.0f, side * (kGoalDepth - kBallRadius - 0.5f)));
    goal->Board = Child(g, "Board", Vector3(0.0f, kGoalHeight + 3.0f, 0.0f))->AddComponent<engine::UILabel>();
    goal->goalEffect = Effect(g, "goalEffect");
    goal->selfGoalEffect = Effect(g, "selfGoalEffect");
    goal->bounceEffect = Effect(g, "bounceEffect");
    goal->redEffect = Effect(g, "redEffect");
    goal->blueEffect = Effect(g, "blueEffect");
    goal->disableGoalEffectAfter = 10.0f;
    if (crowd) {
        // The fans stand 14 m behind the line, which is 6 m beyond the inner face of the goal's
        // back wall.
        GameObject* fans = Child(g, "teamFans", Vector3(0.0f, 4.0f, side * (kGoalDepth + 6.0f)));
        for (const char* part : {"CrowdLeft", "CrowdRight"}) {
            Child(fans, part)->AddComponent<engine::MeshAnimator>()->defaultAnimation = "SoccerCheer";
        }
        goal->teamFans = fans;
    }
    g->SetActive(true);
}

// The cannon's parents sit at the origin, so x is also its world position. Guns enter the
// manager's list in call order, east before west.
void Cannon(GameObject* root, BFGManager* manager, const char* name, float x) {
    GameObject* g = Child(root, name, Vector3(x, kBallRadius + 1.0f, 0.0f));
    auto* gun = g->AddComponent<BFG>();
    GameObject* dir = Child(g, "direction");
    // Aimed at the centre: forward along -x from the east wall, +x from the west one.
    dir->transform()->SetRotation(engine::Quaternion::Euler(0.0f, x > 0.0f ? -90.0f : 90.0f, 0.0f));
    gun->direction = dir->transform();
    gun->firePower = kCannonPower;
    GameObject* marker = Child(g, "BFGTrigger", Vector3(0.0f, 3.0f, 0.0f));
    Child(marker, "icon")->SetActive(false);
    gun->trigger = marker->AddComponent<BFGTrigger>();
    manager->guns.emplace_back(gun);
}

// Registers the layers itself, so the template does not rely on a pitch having been built before
// it. This ball has half the match ball's radius and a sixth of its mass.
GameObject* MakePartyBall() {
    RegisterPhysicsLayers();
    GameObject* ball = GameObject::Create("PartyBall");
    ball->SetLayer(kLayerSoccerBall);
    ball->AddComponent<engine::Rigidbody>()->SetMass(5.0f);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
    ball->AddComponent<platform::NetworkView>();
    ball->AddComponent<RPCBall>();
    return ball;
}

GameObject* MakeExplosion() {
    GameObject* g = GameObject::Create("GoalExplosion");
    g->AddComponent<FollowBallOnActive>();
    return g;
}

} // namespace

void BuildSoccerPitch(bool capture, bool withFloor) {
    RegisterPhysicsLayers();
    GameObject* root = GameObject::Create("SoccerPitch");
    // The floor's top is at y 0. It runs 20 m past each goal line, so the 8 m deep goal boxes have
    // ground under them too.
    if (withFloor) Slab(root, "Ground", kLayerGround, Vector3(0.0f, -0.5f, 0.0f), Vector3(kPitchWidth + 2.0f, 1.0f, kPitchLength + 40.0f));
    // The underside lies at 30 m, and the extra metre on each side covers the tops of the walls.
    // It is on the wall layer but, being a plain Slab, carries no hit effect.
    Slab(root, "Ceiling", kLayerWall, Vector3(0.0f, kPitchHeight + 0.5f, 0.0f), Vector3(kPitchWidth + 2.0f, 1.0f, kPitchLength + 2.0f));
    for (float x : {-kHalfWidth - kWallThickness / 2.0f, kHalfWidth + kWallThickness / 2.0f}) {
        Wall(root, "SideWall", Vector3(x, kPitchHeight / 2.0f, 0.0f), Vector3(kWallThickness, kPitchHeight, kPitchLength));
    }
    EndWall(root, -kHalfLength, Mouths(capture));
    EndWall(root, kHalfLength, Mouths(capture));
}

// Red defends the -z end and blue the +z end; even Ids are red and odd ones blue. The x values
// have to match Mouths, or a trigger would end up behind solid wall.
void BuildSoccerArenaGoals(bool capture) {
    if (capture) {
        Goal("RedGoal", 0, FootballTeam::Red, -kCaptureMouthX, -kHalfLength, true);
        Goal("BlueGoal", 1, FootballTeam::Blue, kCaptureMouthX, kHalfLength, false);
        Goal("RedGoal2", 2, FootballTeam::Red, kCaptureMouthX, -kHalfLength, false);
        Goal("BlueGoal2", 3, FootballTeam::Blue, -kCaptureMouthX, kHalfLength, false);
    } else {
        Goal("RedGoal", 0, FootballTeam::Red, 0.0f, -kHalfLength, true);
        Goal("BlueGoal", 1, FootballTeam::Blue, 0.0f, kHalfLength, false);
    }
    BuildReplayCamera();
}

void BuildSoccerArenaExtras() {
    GameObject* root = GameObject::Create("SoccerArenaObjects");
    GameObject* marker = Child(root, "GoalMarker", Vector3(0.0f, 6.0f, 0.0f));
    Child(marker, "Red")->SetActive(false);
    Child(marker, "Blue")->SetActive(false);
    marker->AddComponent<GoalMarker>();
    for (auto [name, team, z] : {std::tuple{"RedEntrance", FootballTeam::Red, -kHalfLength + 10.0f},
                                 std::tuple{"BlueEntrance", FootballTeam::Blue, kHalfLength - 10.0f}}) {
        // Both entrances are near the east wall, at x 55 and 10 m in from their team's goal line.
        // A centre 2 m up with a 4 m high zone puts its bottom on the ground.
        GameObject* e = Child(root, name, Vector3(kHalfWidth - 5.0f, 2.0f, z));
        auto* zone = e->AddComponent<engine::BoxCollider>();
        zone->SetIsTrigger(true);
        zone->SetSize(Vector3(6.0f, 4.0f, 6.0f));
        e->AddComponent<FootballEntrance>()->Team = team;
    }
    Child(root, "FootballGameController")->AddComponent<FootballGameController>();
    GameObject* cannons = Child(root, "BFGManager");
    auto* manager = cannons->AddComponent<BFGManager>();
    GameObject* view = Child(cannons, "camObject");
    view->SetActive(false);
    manager->camObject = view;
    Cannon(cannons, manager, "BFG_East", kHalfWidth - 3.0f);
    Cannon(cannons, manager, "BFG_West", -kHalfWidth + 3.0f);
    GameObject* spawn = Child(root, "PartyBallSpawn", Vector3(0.0f, 10.0f, 20.0f));
    auto* point = spawn->AddComponent<BallSpawnPoint>();
    // Has to equal the name RegisterSoccerArena gives the party-ball template.
    point->templateName = "PartyBall";
    point->destroyAfter = 30;
}

// Run once per ball: trails, glow, sounds and bouncer are added without a check, while an existing
// network view, Wind, shadow or projector is kept. A ball without a NetworkBall is left untouched.
void DressSoccerBall(GameObject* ball) {
    auto* component = ball->GetComponent<NetworkBall>();
    if (!component) return;
    if (auto* sphere = ball->GetComponent<engine::SphereCollider>()) sphere->SetRadius(kBallRadius);
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) body->SetMass(kBallMass);
    if (!ball->GetComponent<platform::NetworkView>()) ball->AddComponent<platform::NetworkView>();
    if (!component->Wind) component->Wind = Child(ball, "Wind");
    for (const char* name : {"TrailLeft", "TrailRight"}) {
        auto* trail = Child(component->Wind.get(), name)->AddComponent<engine::TrailRenderer>();
        trail->SetSharedMaterial(Unlit());
    }
    // The looping sound has its own source on Wind, apart from the one added to the ball itself
    // further down.
    component->Wind->AddComponent<engine::AudioSource>()->loop = true;
    auto* glow = Child(ball, "glow")->AddComponent<engine::MeshRenderer>();
    glow->SetSharedMaterial(Unlit());
    component->glow = glow;
    if (!component->shadow) component->shadow = Child(ball, "shadow");
    if (!component->shadow->GetComponent<engine::Projector>()) {
        component->shadow->AddComponent<engine::Projector>()->material = Unlit();
    }
    ball->AddComponent<engine::AudioSource>();
    auto* bouncer = ball->AddComponent<SoccerBallBouncer>();
    bouncer->ball = component;
    bouncer->audioClips = {"BallBounce1", "BallBounce2"};
    // Comes after the shadow is in place, because it looks for a child named "shadow" and turns
    // that into the ground blob.
    AddSoccerBallLooks(ball, kBallRadius);
}

void AddJumper(GameObject* car) {
    GameObject* jumper = Child(car, "Jumper");
    GameObject* heatwave = Child(jumper, "heatwave");
    heatwave->SetActive(false);
    auto* component = jumper->AddComponent<Jumper>();
    component->heatwave = heatwave;
    component->preloadBlast = true;
}

void RegisterSoccerArena() {
    RegisterReplayContent();
    RegisterCrowdContent();
    RegisterProgressiveImageShader();
    engine::Resources::RegisterTemplate("PartyBall", [] { return MakePartyBall(); });
    engine::Resources::RegisterTemplate("GoalExplosion", [] { return MakeExplosion(); });
    engine::Resources::RegisterTemplate("HitWallSpark", [] { return GameObject::Create("HitWallSpark"); });
    // Night goes to the looks alone, so colliders, goals and spawns are the same by day and by
    // night.
    auto scene = [](bool capture, bool night) {
        BuildSoccerPitch(capture);
        BuildSceneGuiManager();
        DrivingSceneLayout layout;
        // Cars start at z -45, halfway between the centre spot and red's goal line.
        layout.carSpawn = Vector3(0.0f, 0.5f, -kHalfLength / 2.0f);
        layout.centreSpawn = Vector3(0.0f, kBallRadius, 0.0f);
        layout.arenaMin = Vector3(-kHalfWidth, 0.0f, -kHalfLength);
        layout.arenaMax = Vector3(kHalfWidth, kPitchHeight, kHalfLength);
        GameObject* main = BuildDrivingScene(layout);
        BuildSoccerArenaSpawns(main);
        BuildSoccerArenaGoals(capture);
        BuildSoccerArenaExtras();
        BuildReplayObjects();
        BuildSoccerArenaLooks({Mouths(capture), night});
        BuildSoccerArenaCrowd();
        DressSoccerHud(main);
        if (capture) DressCaptureFieldHud(main);
    };
    // The catalogue's soccer tracks, by day and by night, and the capture variant (its name
    // holds "ctf": its rooms are capture-the-field).
    engine::SceneRegistry::Add("SoccerDrift", [scene] { scene(false, false); });
    engine::SceneRegistry::Add("SoccerDrift_Night", [scene] { scene(false, true); });
    engine::SceneRegistry::Add("SoccerDrift_CTF", [scene] { scene(true, false); });
}

} // namespace content
