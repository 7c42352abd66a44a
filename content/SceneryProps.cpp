/*
 * Builds the props beside the track, each group by its own function under the root it is given:
 * figures, ad boards, a crowd stand with speakers, a room over the road, an eagle, a crate pile
 * and some ambience. The functions don't depend on each other; they share the small helpers at the
 * top and the positions in SceneryPlaces. Each makes simple shapes, then adds the behaviours and
 * hands them the objects they work on. SceneryCheer is the one behaviour defined here, and it
 * feeds the player's speed to the crowd in every frame.
 */
#include "content/SceneryProps.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "car/input/RelayGUIInput.h"
#include "content/SceneryTrack.h"
#include "content/TestLevelLooks.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "platform/AudioVisualizer.h"
#include "world/CustomAdboard.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/MysteryRoom.h"
#include "world/PropAnimations.h"
#include "world/ReactiveScenery.h"
#include "world/SceneryTypes.h"
#include "world/TextureAnimators.h"

namespace content::scenery {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace looks = level_looks;

// The position is a world position, so it is set after parenting. The rotation stays local, so the
// new object turns with its parent. The parent must not be null.
GameObject* Place(GameObject* parent, const std::string& name, Vector3 world) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(world);
    return g;
}

// Here the position is local, unlike in Place. The size goes into the mesh and not into the scale,
// so clips can animate the scale from 1.
GameObject* Block(GameObject* parent, const std::string& name, Vector3 local, Vector3 size, Color colour) {
    return looks::Shape(parent, name, local, looks::Box(size), looks::Lit(colour));
}

// The box has its own size and centre in the object's space and is not taken from the mesh; the
// two have to be kept in step by hand.
engine::BoxCollider* Solid(GameObject* g, Vector3 size, Vector3 centre = Vector3::zero(), bool trigger = false) {
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetIsTrigger(trigger);
    return box;
}

// The clip comes back without curves; the caller adds them. The length is set explicitly, so it
// does not rest on the last key.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->SetLength(length);
    clip->wrapMode = wrap;
    return clip;
}

// A standing figure: legs, body and head in its colours, its feet at the object's origin.
GameObject* Figure(GameObject* parent, const std::string& name, Vector3 at, Color body, float yaw) {
    GameObject* f = Place(parent, name, at);
    f->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // The same world point as the figure, so its local position is zero. This inner object carries
    // the clips, and the outer one is left free to be moved and turned.
    GameObject* look = Place(f, "Body", at);
    const Color dark(0.15f, 0.15f, 0.18f, 1.0f), skin(0.85f, 0.66f, 0.5f, 1.0f);
    Block(look, "Legs", Vector3(0.0f, 0.45f, 0.0f), Vector3(0.45f, 0.9f, 0.3f), dark);
    GameObject* torso = Block(look, "Torso", Vector3(0.0f, 1.2f, 0.0f), Vector3(0.6f, 0.65f, 0.35f), body);
    // A child of the torso, so it bobs along with it. Its top is at 1.2 + 0.5 + 0.16 = 1.86, the
    // height of the figure.
    Block(torso, "Head", Vector3(0.0f, 0.5f, 0.0f), Vector3(0.32f, 0.32f, 0.32f), skin);
    return f;
}

// The mechanic's walk: the body bobs, a step event on each foot; idle: a slow breath.
void AddWalkClips(engine::Animation* anim) {
    auto walk = Clip("walk", 0.8f, engine::WrapMode::Loop);
    // The keys are absolute local heights, so 1.2 has to match the torso's height in Figure. The
    // body rises 0.07 twice in each 0.8 s loop.
    walk->SetCurve("Torso", "localPosition.y", engine::AnimationCurve({{0.0f, 1.2f}, {0.2f, 1.27f}, {0.4f, 1.2f}, {0.6f, 1.27f}, {0.8f, 1.2f}}));
    // The steps fall on the two high points of the bob, and each event carries its own time as its
    // value.
    for (float t : {0.2f, 0.6f}) walk->AddEvent({t, "walkSound", engine::Value(t)});
    auto idle = Clip("idle", 2.0f, engine::WrapMode::Loop);
    idle->SetCurve("Torso", "localScale.y", engine::AnimationCurve({{0.0f, 1.0f}, {1.0f, 1.04f}, {2.0f, 1.0f}}));
    anim->AddClip(walk, "walk");
    anim->AddClip(idle, "idle");
    // Idle is the default clip, so the figure breathes until walking is asked for.
    anim->clip = idle;
}

// A 4-frame sheet of a firework: a ring of sparks that spreads and fades.
std::shared_ptr<engine::Texture2D> FireworkSheet(Color colour) {
    constexpr int kCell = 32, kFrames = 4;
    auto t = std::make_shared<engine::Texture2D>(kCell * kFrames, kCell);
    // Starts fully transparent, so just the sparks show.
    std::vector<Color> px(static_cast<std::size_t>(kCell * kFrames * kCell), Color(0, 0, 0, 0));
    for (int f = 0; f < kFrames; ++f) {
        // The four frames have radii 4, 7.5, 11 and 14.5 and opacities 1, 0.8, 0.6 and 0.4.
        const float r = 4.0f + 3.5f * static_cast<float>(f), fade = 1.0f - 0.2f * static_cast<float>(f);
        for (int k = 0; k < 12; ++k) {
            // Twelve sparks spread evenly over the circle, 30 degrees apart.
            const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
            // The centre is the middle of the frame's own cell. In the last frame the offset is
            // cut to at most 14, so with the spark's border it reaches 112 + 14 + 1 = 127, the
            // last column.
            const int x = f * kCell + kCell / 2 + static_cast<int>(r * std::cos(a)), y = kCell / 2 + static_cast<int>(r * std::sin(a));
            // Each spark is a square of 3 by 3 pixels.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // The bounds test protects the pixel array if the radius or cell size is
                    // changed; with the present numbers the sparks stay inside their cells.
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < kCell * kFrames && yy < kCell)
                        px[static_cast<std::size_t>(yy * kCell * kFrames + xx)] = Color(colour.r, colour.g, colour.b, fade);
                }
        }
    }
    t->SetPixels(px);
    return t;
}

// The crowd's control value from the player's speed: 0-50 m/s as 0-100, fireworks above 30 m/s.
class SceneryCheer : public engine::Behaviour {
public:
    engine::Ref<reactionManager> crowd;
    engine::Ref<soundFirworksControl> show;

protected:
    void OnFrame() override {
        // With no relay, no car or no rigid body the speed is 0, so the stand stays quiet in menus
        // and while a car is being swapped.
        RelayGUIInput* relay = RelayGUIInput::instance.get();
        engine::GameObject* car = relay ? relay->currentCarObject.get() : nullptr;
        auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
        const float speed = body ? body->velocity().magnitude() : 0.0f;
        // The fraction is cut off and there is no upper limit: 14.9 m/s gives 29, just short of
        // the first banner's level, and 60 m/s gives 120.
        if (crowd) crowd->controlValue = static_cast<std::int32_t>(speed * 2.0f);
        // The limit itself does not count: 30 m/s gives 0, while 31 m/s gives 31.
        if (show) show->SetcontrolValue(speed > 30.0f ? static_cast<std::int32_t>(speed) : 0);
    }
};

} // namespace

void BuildFigures(GameObject* root) {
    GameObject* mechanic = Figure(root, "Mechanic", SceneryPlaces::kMechanic, Color(0.95f, 0.45f, 0.1f, 1.0f), 90.0f);
    // Find goes by the name given in Figure, and its result is used without a check, so the two
    // must agree.
    GameObject* body = mechanic->transform()->Find("Body")->gameObject();
    AddWalkClips(body->AddComponent<engine::Animation>());
    // On the same object as the Animation, where the walk clip's step events arrive.
    body->AddComponent<CharacterAnimEvent>();
    auto* walker = mechanic->AddComponent<WalkAtClick>();
    // The clips play on the inner body, while the walker sits on the outer figure.
    walker->locomotionObject = body;
    walker->reachDist = 0.4f;
    walker->rayLength = 400.0f;
    // Component names as text: they cover the pilot below and the ad boards, so a click meant for
    // those does not also send the mechanic walking. Renaming either class means changing this
    // list.
    walker->excludeObjectsHasComponent = {"DialogSystemComponent", "CustomAdboard"};
    // Placed under the root and not under the mechanic, so it stays put while he walks towards it.
    GameObject* marker = Place(root, "WalkTarget", SceneryPlaces::kMechanic);
    // The ring spans 0.01 to 0.05 above the marker's origin, which keeps it from flickering
    // against the ground.
    looks::Shape(marker, "Ring", Vector3(0.0f, 0.03f, 0.0f), looks::Box(Vector3(0.8f, 0.04f, 0.8f)),
                 looks::Glow(Color(1.0f, 0.85f, 0.2f, 1.0f)));
    walker->pointObject = marker;

    GameObject* marshal = Figure(root, "Marshal", SceneryPlaces::kMechanic + Vector3(-3.0f, 0.0f, 5.0f), Color(0.95f, 0.9f, 0.2f, 1.0f), 0.0f);
    marshal->AddComponent<ChatOnClick>()->rayLength = 400.0f;
    GameObject* pilot = Figure(root, "Pilot", SceneryPlaces::kMechanic + Vector3(2.0f, 0.0f, 9.0f), Color(0.15f, 0.25f, 0.6f, 1.0f), 180.0f);
    // The box runs from the feet to 1.9, just above the head at 1.86.
    Solid(pilot, Vector3(0.7f, 1.9f, 0.5f), Vector3(0.0f, 0.95f, 0.0f));
    pilot->AddComponent<DialogSystemComponent>();
}

void BuildAdBoards(GameObject* root) {
    const Color builtIn[3] = {{0.92f, 0.92f, 0.9f, 1.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, {0.7f, 0.7f, 0.72f, 1.0f}};
    // All three pictures are made before the first board, because each board is given the whole
    // list.
    std::vector<std::shared_ptr<engine::Texture2D>> pictures;
    for (int i = 0; i < 3; ++i) {
        auto t = looks::MakePicture(i == 0 ? looks::Picture::Hazard : i == 1 ? looks::Picture::Danger : looks::Picture::Planks);
        pictures.push_back(t);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* stand = Place(root, "AdBoard" + std::to_string(i + 1), SceneryPlaces::kBoards[i]);
        stand->transform()->SetRotation(Quaternion::Euler(0.0f, 35.0f, 0.0f));
        const Color pole(0.35f, 0.35f, 0.38f, 1.0f);
        // The poles reach from the board's centre down to 5.2 below it, so the positions in
        // SceneryPlaces are board centres, not ground points.
        Block(stand, "PoleLeft", Vector3(-3.2f, -2.6f, 0.15f), Vector3(0.3f, 5.2f, 0.3f), pole);
        Block(stand, "PoleRight", Vector3(3.2f, -2.6f, 0.15f), Vector3(0.3f, 5.2f, 0.3f), pole);
        // Its front face is at 0.1, a little behind the picture at 0, so the two don't flicker.
        Block(stand, "Back", Vector3(0.0f, 0.0f, 0.2f), Vector3(8.4f, 4.4f, 0.2f), builtIn[1]);
        // Each board has its own material, so changing the picture on one leaves the others alone.
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
        material->SetMainTexture(pictures[static_cast<std::size_t>(i)]);
        GameObject* face = looks::Shape(stand, "Picture", Vector3::zero(), looks::Quad(8.0f, 4.0f), material);
        auto* board = face->AddComponent<CustomAdboard>();
        // Board numbers start at 1, as in the objects' names.
        board->boardID = i + 1;
        board->displayTime = 4.0f;
        board->defaultImages = pictures;
    }
}

void BuildCrowdStand(GameObject* root) {
    GameObject* stand = Place(root, "CrowdStand", Vector3(-20.0f, 0.0f, 118.0f));
    stand->transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    const Color concrete(0.62f, 0.62f, 0.6f, 1.0f);
    // Centre and height grow together so that each step still stands on the ground: the tops are
    // at 1, 2.8 and 4.6.
    for (int step = 0; step < 3; ++step)
        Block(stand, "Step" + std::to_string(step), Vector3(0.0f, 0.5f + 0.9f * static_cast<float>(step), 1.2f * static_cast<float>(step)),
              Vector3(14.0f, 1.0f + 1.8f * static_cast<float>(step), 1.2f), concrete);
    auto* crowd = stand->AddComponent<reactionManager>();
    const Color bannerColours[3] = {{0.2f, 0.6f, 0.95f, 1.0f}, {0.95f, 0.8f, 0.15f, 1.0f}, {0.9f, 0.2f, 0.25f, 1.0f}};
    // In control values, which are twice the speed: 15, 30 and 45 m/s.
    const int levels[3] = {30, 60, 90};
    for (int i = 0; i < 3; ++i) {
        GameObject* banner = Block(stand, "Banner" + std::to_string(levels[i]), Vector3(-4.5f + 4.5f * static_cast<float>(i), 5.2f, 2.4f),
                                   Vector3(3.6f, 1.6f, 0.15f), bannerColours[i]);
        // Banners start hidden and are listed with their level, for reactionManager to handle.
        banner->SetActive(false);
        crowd->rectionObjects.push_back({levels[i], {banner}});
    }
    auto* show = stand->AddComponent<soundFirworksControl>();
    for (int i = 0; i < 2; ++i) {
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
        material->SetMainTexture(FireworkSheet(i == 0 ? Color(1.0f, 0.5f, 0.9f, 1.0f) : Color(0.5f, 1.0f, 0.6f, 1.0f)));
        GameObject* rocket = looks::Shape(stand, "Firework" + std::to_string(i), Vector3(-4.0f + 8.0f * static_cast<float>(i), 12.0f, 2.0f),
                                          looks::Quad(6.0f, 6.0f), material);
        // Turns the picture to the stand's +z side, which the stand's own 90 degree turn points
        // along world +x.
        rocket->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        auto* book = rocket->AddComponent<AnimTextureUV>();
        // Four tiles by one must match the sheet made by FireworkSheet. At 6 frames a second one
        // burst lasts about 0.67 s.
        book->uvAnimationTileX = 4;
        book->uvAnimationTileY = 1;
        book->framesPerSecond = 6.0f;
        show->fireworks.emplace_back(book);
        rocket->SetActive(false);
    }
    GameObject* cheer = Place(stand, "Cheer", stand->transform()->position());
    auto* cheerSound = cheer->AddComponent<engine::AudioSource>();
    cheerSound->clip = engine::AudioClip::NoiseBurst("Scenery/Cheer", 2.0f, 22050, 0.2f);
    cheerSound->loop = true;
    // The source is switched off, so the looping cheer stays silent until something enables it.
    cheerSound->SetEnabled(false);
    show->sounds.emplace_back(cheer);
    // The quiet and the cheering crowd stand in nearly the same place, so just one should be
    // active; the quiet one is at the start.
    GameObject* quiet = Block(stand, "QuietCrowd", Vector3(0.0f, 3.4f, 2.4f), Vector3(12.0f, 0.6f, 0.5f), Color(0.45f, 0.45f, 0.5f, 1.0f));
    GameObject* loud = Block(stand, "CheeringCrowd", Vector3(0.0f, 3.6f, 2.4f), Vector3(12.0f, 1.0f, 0.5f), Color(0.95f, 0.55f, 0.2f, 1.0f));
    loud->SetActive(false);
    show->lowScoreObject.emplace_back(quiet);
    show->hiScoreObject.emplace_back(loud);
    auto* script = stand->AddComponent<SceneryCheer>();
    script->crowd = crowd;
    script->show = show;

    // The speakers beside it: music and two cones that pump with it.
    GameObject* speakers = Place(root, "Speakers", Vector3(-19.0f, 0.0f, 132.0f));
    auto* music = speakers->AddComponent<engine::AudioSource>();
    music->clip = engine::AudioClip::Tone("Scenery/Music", 110.0f, 4.0f, 22050, 0.4f);
    music->loop = true;
    Block(speakers, "Cabinet", Vector3(0.0f, 1.6f, 0.0f), Vector3(1.6f, 3.2f, 1.2f), Color(0.12f, 0.12f, 0.14f, 1.0f));
    for (int i = 0; i < 2; ++i) {
        // The cabinet's side is at 0.8, so the cone, from 0.75 to 0.95, sticks out by 0.15.
        GameObject* cone = Block(speakers, "Cone" + std::to_string(i), Vector3(0.85f, 1.0f + 1.3f * static_cast<float>(i), 0.0f),
                                 Vector3(0.2f, 0.9f, 0.9f), Color(0.7f, 0.7f, 0.75f, 1.0f));
        auto* anim = cone->AddComponent<engine::Animation>();
        auto pump = Clip("pump", 1.0f, engine::WrapMode::ClampForever);
        // The time in this clip works as a dial for the stretch: at 0 s the cone has its own
        // thickness, at 0.4 s 1.6 times and at 1 s 2.5 times.
        pump->SetCurve("", "localScale.x", engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.5f));
        anim->AddClip(pump, "pump");
        anim->clip = pump;
        auto* modifier = cone->AddComponent<platform::VisualizerStateModifier>();
        // Must be the name under which the clip was added above.
        modifier->stateName = "pump";
    }
    speakers->AddComponent<EqualizerCtrl>();
}

void BuildMysteryRoom(GameObject* root) {
    // The room is built around its middle, so the blocks below use z from -depth/2 to depth/2.
    const float from = SceneryPlaces::kRoomFrom, to = SceneryPlaces::kRoomTo, mid = (from + to) * 0.5f, depth = to - from;
    GameObject* roomObject = Place(root, "MysteryRoom", Vector3(0.0f, 0.0f, mid));
    auto* room = roomObject->AddComponent<MysteryRoom>();
    GameObject* top = Place(roomObject, "Top", Vector3(0.0f, 0.0f, mid));
    const Color outside(0.3f, 0.32f, 0.5f, 1.0f), roof(0.2f, 0.22f, 0.35f, 1.0f);
    Block(top, "Roof", Vector3(0.0f, 9.5f, 0.0f), Vector3(31.0f, 1.0f, depth), roof);
    Block(top, "WallLeft", Vector3(-15.2f, 4.5f, 0.0f), Vector3(0.6f, 9.0f, depth), outside);
    Block(top, "WallRight", Vector3(15.2f, 4.5f, 0.0f), Vector3(0.6f, 9.0f, depth), outside);
    // Spans heights 7 to 9 at the near end, which leaves an opening 7 high below it.
    Block(top, "Lintel", Vector3(0.0f, 8.0f, -depth * 0.5f), Vector3(31.0f, 2.0f, 0.6f), outside);
    GameObject* bottom = Place(roomObject, "Bottom", Vector3(0.0f, 0.0f, mid));
    const Color inside(0.85f, 0.2f, 0.55f, 1.0f);
    // The inner walls are a metre shorter than the outer ones, so their ends stay hidden inside
    // the shell.
    Block(bottom, "InnerLeft", Vector3(-14.6f, 4.0f, 0.0f), Vector3(0.4f, 8.0f, depth - 1.0f), inside);
    Block(bottom, "InnerRight", Vector3(14.6f, 4.0f, 0.0f), Vector3(0.4f, 8.0f, depth - 1.0f), inside);
    Block(bottom, "Ceiling", Vector3(0.0f, 8.2f, 0.0f), Vector3(29.0f, 0.3f, depth - 1.0f), Color(0.95f, 0.9f, 0.3f, 1.0f));
    GameObject* lamp = looks::Shape(bottom, "Lamp", Vector3(0.0f, 7.2f, 0.0f), looks::Box(Vector3(1.2f, 0.5f, 1.2f)),
                                    looks::Glow(Color(1.0f, 1.0f, 0.85f, 1.0f)));
    // Just the renderer is switched off; the lamp object stays active, so lighting it means
    // enabling the renderer.
    lamp->GetComponent<engine::MeshRenderer>()->SetEnabled(false);   // unlit
    for (int i = 0; i < 2; ++i) {
        // The two volumes overlap by 4 m around the middle, so a car enters the second before it
        // leaves the first. A room from 100 to 140 would have volumes 100 to 122 and 118 to 140.
        const float z0 = i == 0 ? from : mid - 2.0f, z1 = i == 0 ? mid + 2.0f : to;
        GameObject* volume = Place(roomObject, i == 0 ? "RoomTriggerA" : "RoomTriggerB", Vector3(0.0f, 2.0f, (z0 + z1) * 0.5f));
        // 28 wide and so inside the inner walls, whose faces are at 14.4 on either side; it
        // reaches from the ground to 4 m.
        Solid(volume, Vector3(28.0f, 4.0f, z1 - z0), Vector3::zero(), true);
        volume->AddComponent<RoomTrigger>()->mysteryRoom = room;
    }
    room->top = top->transform();
    room->bottom = bottom->transform();
}

void BuildEagle(GameObject* root) {
    const Color wood(0.45f, 0.3f, 0.18f, 1.0f);
    // The first perch is where the bird starts; the other two are its landing places.
    const Vector3 perches[3] = {SceneryPlaces::kPerch, Vector3(-22.0f, 8.0f, 305.0f), Vector3(22.0f, 8.0f, 335.0f)};
    for (int i = 0; i < 3; ++i) {
        GameObject* perch = Place(root, "Perch" + std::to_string(i), perches[i]);
        // The pole's top is 0.1 below the perch point and its foot 8.1 below.
        Block(perch, "Pole", Vector3(0.0f, -4.1f, 0.0f), Vector3(0.35f, 8.0f, 0.35f), wood);
    }
    // Sits 0.35 above the perch point, the same lift the landing points get, so it rests at the
    // same height everywhere.
    GameObject* bird = Place(root, "Eagle", SceneryPlaces::kPerch + Vector3(0.0f, 0.35f, 0.0f));
    bird->transform()->SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
    GameObject* look = Place(bird, "EagleBody", bird->transform()->position());
    look->transform()->SetLocalRotation(Quaternion::identity());
    const Color brown(0.4f, 0.25f, 0.12f, 1.0f), white(0.95f, 0.95f, 0.92f, 1.0f);
    Block(look, "Body", Vector3(0.0f, 0.35f, 0.0f), Vector3(0.7f, 0.6f, 1.4f), brown);
    Block(look, "Head", Vector3(0.0f, 0.75f, 0.7f), Vector3(0.4f, 0.4f, 0.45f), white);
    Block(look, "WingLeft", Vector3(-1.0f, 0.45f, 0.0f), Vector3(1.5f, 0.12f, 0.8f), brown);
    Block(look, "WingRight", Vector3(1.0f, 0.45f, 0.0f), Vector3(1.5f, 0.12f, 0.8f), brown);
    look->AddComponent<engine::Animator>();
    // The trigger reaches over the road from the perch (the bird faces the road).
    Solid(bird, Vector3(8.0f, 8.0f, 30.0f), Vector3(0.0f, -5.0f, 15.0f), true);
    auto* eagle = bird->AddComponent<Eagle>();
    eagle->speed = 18.0f;
    const Vector3 flying[3] = {{0.0f, 38.0f, 290.0f}, {-30.0f, 42.0f, 270.0f}, {30.0f, 34.0f, 310.0f}};
    // These points belong to the root and not to the bird; as its children they would move along
    // with it.
    for (int i = 0; i < 3; ++i) eagle->FlyingPoints.emplace_back(Place(root, "FlyingPoint" + std::to_string(i), flying[i])->transform());
    // Starts at 1 because the bird already sits on perch 0.
    for (int i = 1; i < 3; ++i)
        eagle->LandPoints.emplace_back(Place(root, "LandingPoint" + std::to_string(i), perches[i] + Vector3(0.0f, 0.35f, 0.0f))->transform());
    bird->AddComponent<EagleCall>();
}

void BuildCrates(GameObject* root) {
    GameObject* pile = Place(root, "CratePile", SceneryPlaces::kCrates);
    // The lower four crates stand on the ground. The upper two have their centres at 2.25, so
    // their undersides lie at 1.5 on the lower ones, bridging the gap in x with 0.2 of support on
    // each side.
    const Vector3 spots[6] = {{-1.3f, 0.75f, -1.3f}, {1.3f, 0.75f, -1.3f}, {-1.3f, 0.75f, 1.3f}, {1.3f, 0.75f, 1.3f}, {0.0f, 2.25f, -0.6f}, {0.0f, 2.25f, 0.8f}};
    // One mesh and one material serve all six crates.
    auto crate = looks::Box(Vector3(1.5f, 1.5f, 1.5f));
    auto planks = looks::Lit(Color::white(), looks::Picture::Planks);
    for (int i = 0; i < 6; ++i) {
        GameObject* c = looks::Shape(pile, "Crate" + std::to_string(i), spots[i], crate, planks);
        Solid(c, Vector3(1.5f, 1.5f, 1.5f));
        c->AddComponent<engine::Rigidbody>()->SetMass(20.0f);
    }
    GameObject* bomb = Place(pile, "Exploder", SceneryPlaces::kCrates + Vector3(0.0f, 1.0f, 0.0f));
    auto* exploder = bomb->AddComponent<Exploder>();
    // A point on the engine's clock and not a duration, so the delay counts from the moment the
    // pile is built.
    exploder->explosionTime = engine::Time::time() + SceneryPlaces::kExplosionDelay;
    exploder->radius = 15.0f;
    exploder->power = 0.6f;
    auto* flash = bomb->AddComponent<LightComponent>();
    flash->lightning = engine::Resources::LoadTemplate("Effects/ExplosionFlash");
    // The template may be missing; the crates and the Exploder are then still set up, just without
    // this effect.
    if (flash->lightning) {
        // Switched off before it is attached, so the flash does not show ahead of the explosion.
        flash->lightning->SetActive(false);
        flash->lightning->transform()->SetParent(bomb->transform(), false);
    }
    auto* burst = bomb->AddComponent<ParticleComponent>();
    burst->explosionEffectsContainer = engine::Resources::LoadTemplate("Effects/Explosion");
    if (burst->explosionEffectsContainer) {
        burst->explosionEffectsContainer->SetActive(false);
        burst->explosionEffectsContainer->transform()->SetParent(bomb->transform(), false);
    }
    // Set whether or not the effect was found.
    burst->scale = 1.5f;
}

void BuildAmbience(GameObject* root) {
    GameObject* tree = Place(root, "BirdTree", Vector3(22.0f, 0.0f, 80.0f));
    Block(tree, "Trunk", Vector3(0.0f, 2.0f, 0.0f), Vector3(0.6f, 4.0f, 0.6f), Color(0.4f, 0.27f, 0.15f, 1.0f));
    Block(tree, "Crown", Vector3(0.0f, 5.0f, 0.0f), Vector3(3.5f, 3.0f, 3.5f), Color(0.2f, 0.5f, 0.18f, 1.0f));
    auto* birds = tree->AddComponent<engine::AudioSource>();
    birds->clip = engine::AudioClip::Tone("Scenery/Birds", 2400.0f, 0.5f, 22050, 0.2f);
    birds->loop = true;
    tree->AddComponent<SoundRandom>();

    GameObject* horn = Place(root, "HangarHorn", Vector3(-24.0f, 4.0f, 160.0f));
    Block(horn, "Horn", Vector3::zero(), Vector3(0.6f, 0.6f, 1.0f), Color(0.8f, 0.1f, 0.1f, 1.0f));
    auto* hornSound = horn->AddComponent<engine::AudioSource>();
    hornSound->clip = engine::AudioClip::Tone("Scenery/Horn", 330.0f, 1.5f, 22050, 0.4f);
    // Must be off, or the horn could sound at once and not after PlayAfterDelay's 3 s.
    hornSound->playOnAwake = false;
    horn->AddComponent<PlayAfterDelay>()->delay = 3.0f;

    GameObject* windsock = Place(root, "Windsock", Vector3(-20.0f, 0.0f, 232.0f));
    Block(windsock, "Mast", Vector3(0.0f, 3.0f, 0.0f), Vector3(0.2f, 6.0f, 0.2f), Color(0.85f, 0.85f, 0.85f, 1.0f));
    // The pivot is on the mast, near its top at 6.
    GameObject* sock = Place(windsock, "Sock", windsock->transform()->position() + Vector3(0.0f, 5.8f, 0.0f));
    // The cloth is 2.4 long with its centre 1.2 out, so it starts at the pivot and turning the
    // sock swings it around the mast.
    Block(sock, "Cloth", Vector3(0.0f, 0.0f, 1.2f), Vector3(0.6f, 0.6f, 2.4f), Color(1.0f, 0.45f, 0.05f, 1.0f));
    auto* anim = windsock->AddComponent<engine::Animation>();
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;
    const float swings[3] = {15.0f, 40.0f, 70.0f};
    for (int i = 0; i < 3; ++i) {
        // Once lets each gust come to an end, where a loop would go on without a break for the
        // playlist.
        auto clip = Clip("gust" + std::to_string(i), 2.0f, engine::WrapMode::Once);
        // Every gust starts and ends at angle 0, so they join without a jump in any order. The
        // third swings to 70 degrees at 1 s and is back at 2 s.
        clip->SetCurve("Sock", "localEulerAngles.y", engine::AnimationCurve({{0.0f, 0.0f}, {1.0f, swings[i]}, {2.0f, 0.0f}}));
        // The playlist gets the same clips that are added here, so each one it holds is also known
        // to the Animation.
        anim->AddClip(clip, clip->name());
        clips.push_back(clip);
    }
    anim->clip = clips[0];
    windsock->AddComponent<AnimationPlaylist>()->clips = clips;
}

} // namespace content::scenery
