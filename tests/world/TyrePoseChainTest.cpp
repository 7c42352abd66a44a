// The tyre model and the sparks follow their wheel and car with the pose chain's own arithmetic:
// every answer must be the very bits the transform's own getters and setters give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"
#include "world/puncherTyre.h"
#include "world/puncherTyrePose.h"
#include "world/sparkEffect.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares memory and not values: == would call +0 and -0 equal and a NaN unequal to itself, while
// here the sign of a zero matters and a NaN with the same bits matches.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameBits(Vector3 a, Vector3 b) {
    if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", "
                                         << b.z << ")";
}

::testing::AssertionResult SameBits(Quaternion a, Quaternion b) {
    if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ", " << b.w << ")";
}

// A local pose, relative to the parent; a root's local pose is also its world pose.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

const Pose kIdentity{Vector3(0, 0, 0), Quaternion::identity(), Vector3(1, 1, 1)};

// Uses the local setters, so the values are stored as given and no parent's arithmetic can alter
// their bits.
void Place(Transform* t, const Pose& p) {
    t->SetLocalPosition(p.position);
    t->SetLocalRotation(p.rotation);
    t->SetLocalScale(p.scale);
}

// A car (root, then any levels above the wheel), its wheel, the holder and the model.
struct TyreRig {
    std::vector<GameObject*> above;   // root first
    GameObject* wheel = nullptr;
    GameObject* holder = nullptr;
    GameObject* model = nullptr;
    puncherTyre* tyre = nullptr;

    // Builds the hierarchy from the root down, passing false to SetParent so that local poses are
    // kept. An empty car list leaves the wheel as the root. The model gets no pose of its own,
    // because the tyre component is to write it. The component's references are set before a frame
    // runs, so its first update finds them.
    TyreRig(const std::vector<Pose>& car, const Pose& wheelPose, const Pose& holderPose) {
        Transform* parent = nullptr;
        for (const Pose& p : car) {
            GameObject* g = GameObject::Create("Car" + std::to_string(above.size()));
            if (parent) g->transform()->SetParent(parent, false);
            Place(g->transform(), p);
            parent = g->transform();
            above.push_back(g);
        }
        wheel = GameObject::Create("Wheel");
        if (parent) wheel->transform()->SetParent(parent, false);
        Place(wheel->transform(), wheelPose);
        holder = GameObject::Create("puncherTyre");
        holder->transform()->SetParent(wheel->transform(), false);
        Place(holder->transform(), holderPose);
        model = GameObject::Create("TyreModel");
        model->transform()->SetParent(holder->transform(), false);
        tyre = holder->AddComponent<puncherTyre>();
        tyre->wheel = wheel->transform();
        tyre->tyre = model->transform();
    }
};

// The scale stays between 0.5 and 2, away from zero and from mirroring; such poses are added by
// hand where they are wanted. C++ leaves the order of the draws within an argument list open, so
// one seed may give other poses with another compiler. The tests bear this, as both sides of a
// comparison start from the same pose.
Pose RandomPose() {
    auto r = [](float lo, float hi) { return engine::Random::Range(lo, hi); };
    return {Vector3(r(-50, 50), r(-5, 5), r(-50, 50)),
            Quaternion::Euler(Vector3(r(-180, 180), r(-180, 180), r(-180, 180))),
            Vector3(r(0.5f, 2.0f), r(0.5f, 2.0f), r(0.5f, 2.0f))};
}

// Fixed place and 13 degree tilt, with the turn about y left to the caller, as for a steered
// wheel.
Pose Turned(float y) { return {Vector3(1.2f, -0.4f, 1.6f), Quaternion::Euler(Vector3(13.0f, y, 0.0f)), Vector3(1, 1, 1)}; }

class TyrePoseChainTest : public EngineFixture {};

// The model's followed local pose is what the transform's own calls set from the wheel.
void ExpectPlainFollow(const TyreRig& rig) {
    Transform* m = rig.model->transform();
    // The followed pose has to be read before the setters below overwrite it. They turn the
    // wheel's world pose into the model's local one through its parents, and that result is the
    // reference. The model keeps the reference pose afterwards, which has the same bits when the
    // checks hold.
    const Vector3 followedPosition = m->localPosition();
    const Quaternion followedRotation = m->localRotation();
    m->SetPosition(rig.wheel->transform()->position());
    m->SetRotation(rig.wheel->transform()->rotation());
    EXPECT_TRUE(SameBits(followedPosition, m->localPosition()));
    EXPECT_TRUE(SameBits(followedRotation, m->localRotation()));
}

// The chain's answers against the transform's own, level by level, over random and odd poses.
TEST_F(TyrePoseChainTest, EveryQueryGivesTheTransformsOwnBits) {
    engine::Random::InitState(11);
    std::vector<std::vector<Pose>> chains;
    // One chain of each length from 1 to 6, so that no result depends on a single depth.
    for (int n = 1; n <= 6; ++n) {
        std::vector<Pose> c;
        for (int i = 0; i < n; ++i) c.push_back(RandomPose());
        chains.push_back(c);
    }
    // Zeros of both signs, a zero scale, an infinity and a NaN, identity levels between.
    chains.push_back({kIdentity, {Vector3(-0.0f, 0.0f, -0.0f), Quaternion(-0.0f, 0.0f, -0.0f, 1.0f), Vector3(1, 1, 1)}, kIdentity});
    // The zero x scale cannot be inverted, so the inverse queries must deal with it exactly as the
    // transform does.
    chains.push_back({RandomPose(), {Vector3(1, 2, 3), Quaternion::identity(), Vector3(0, 2, 1)}, RandomPose()});
    chains.push_back({RandomPose(), {Vector3(kInf, 0, 1), Quaternion::identity(), Vector3(1, 1, 1)}, kIdentity});
    // A NaN at the root spreads to the levels below, where its bits must agree as well.
    chains.push_back({{Vector3(kNaN, 1, 1), RandomPose().rotation, Vector3(1, 1, 1)}, RandomPose()});
    // Position and rotation are those of the identity, but the z scale of -1 mirrors, so the level
    // must not be skipped as one.
    chains.push_back({RandomPose(), {Vector3(0, 0, 0), Quaternion(0.0f, 0.0f, 0.0f, 1.0f), Vector3(1, 1, -1)}, RandomPose()});
    // The probes include negative zeros and magnitudes of 1e-30 and 1e30, where a different order
    // of operations would show in the last bits or in a sign.
    const Vector3 probes[] = {Vector3(0, 0, 0), Vector3(-0.0f, -0.0f, -0.0f), Vector3(3.5f, -2.25f, 7.0f), Vector3(1e-30f, -1e30f, 0.0f)};
    for (std::size_t c = 0; c < chains.size(); ++c) {
        SCOPED_TRACE("chain " + std::to_string(c));
        Transform* leaf = nullptr;
        for (const Pose& p : chains[c]) {
            GameObject* g = GameObject::Create("Level");
            // Each new level hangs below the previous one, so after the loop leaf is the deepest
            // level, from which Collect climbs.
            if (leaf) g->transform()->SetParent(leaf, false);
            Place(g->transform(), p);
            leaf = g->transform();
        }
        PoseChain chain;
        ASSERT_TRUE(chain.Collect(leaf));
        // Without this check a chain that had dropped levels would pass, as the loop below runs
        // over the collected ones.
        ASSERT_EQ(chain.count(), static_cast<int>(chains[c].size()));
        for (int i = 0; i < chain.count(); ++i) {
            // The transform is taken from the chain itself, so the comparison holds whichever end
            // the levels are numbered from.
            const Transform* t = chain.level(i);
            EXPECT_TRUE(SameBits(chain.Position(i), t->position()));
            EXPECT_TRUE(SameBits(chain.Rotation(i), t->rotation()));
            for (Vector3 p : probes) {
                EXPECT_TRUE(SameBits(chain.TransformPoint(i, p), t->TransformPoint(p)));
                EXPECT_TRUE(SameBits(chain.InverseTransformPoint(i, p), t->InverseTransformPoint(p)));
            }
        }
    }
}

TEST_F(TyrePoseChainTest, AChainDeeperThanItHoldsIsRefused) {
    Transform* leaf = nullptr;
    // The <= makes one level more than the chain holds: with kDepth levels below the limit, the
    // leaf is number kDepth + 1 and its parent is the deepest that still fits.
    for (int i = 0; i <= PoseChain::kDepth; ++i) {
        GameObject* g = GameObject::Create("Level");
        if (leaf) g->transform()->SetParent(leaf, false);
        leaf = g->transform();
    }
    PoseChain chain;
    EXPECT_FALSE(chain.Collect(leaf));
    // The same object is used again after the refusal, so a failed Collect must not spoil the next
    // one.
    EXPECT_TRUE(chain.Collect(leaf->parent()));
    EXPECT_FALSE(chain.Collect(nullptr));
}

// The identity shortcuts hold exactly where they claim to, and are refused where they would not.
TEST_F(TyrePoseChainTest, TheIdentityShortcutsAgreeWithTheFullArithmetic) {
    GameObject* g = GameObject::Create("Identity");
    // Zeros of either sign count as identity for a level. For the values sent through it the sign
    // matters, as the checks below show.
    Place(g->transform(), {Vector3(-0.0f, 0.0f, 0.0f), Quaternion(0.0f, -0.0f, 0.0f, 1.0f), Vector3(1, 1, 1)});
    PoseChain chain;
    ASSERT_TRUE(chain.Collect(g->transform()));
    ASSERT_TRUE(chain.IsIdentity(0));
    // Nine values in three places give 729 combinations, with both zeros, both infinities and NaN
    // among them.
    const float values[] = {0.0f, -0.0f, 1.5f, -2.0f, 1e-38f, -1e38f, kInf, -kInf, kNaN};
    int passed = 0, refused = 0;
    for (float x : values)
        for (float y : values)
            for (float z : values) {
                const Vector3 p(x, y, z);
                if (PoseChain::PassesIdentity(p)) {
                    ++passed;
                    // A value that passes may skip the level, so the full arithmetic must return
                    // it unchanged to the bit. A refused value needs no such check: it takes the
                    // full arithmetic anyway.
                    EXPECT_TRUE(SameBits(chain.InverseLevel(0, p), p));
                } else {
                    ++refused;
                }
                // The fixed w of 0.5 leaves the quaternion unnormalised, so the shortcut may not
                // rely on unit length.
                const Quaternion q(x, y, z, 0.5f);
                if (PoseChain::PassesIdentity(q)) {
                    EXPECT_TRUE(SameBits(q * g->transform()->localRotation(), q));
                }
            }
    // Guards against an empty proof: if each point were refused, or none, the loop would have
    // tested one side alone.
    EXPECT_GT(passed, 0);
    EXPECT_GT(refused, 0);
    // A -0 does not pass: the full arithmetic may turn it into +0.
    EXPECT_FALSE(PoseChain::PassesIdentity(Vector3(-0.0f, 1.0f, 1.0f)));
    // Each pose misses the identity by a tiny amount in one part: 1e-20 in position or rotation,
    // or a scale one float step above 1. A comparison with a tolerance would accept them and lose
    // bits.
    for (Pose off : {Pose{Vector3(0, 1e-20f, 0), Quaternion::identity(), Vector3(1, 1, 1)},
                     Pose{Vector3(0, 0, 0), Quaternion(0.0f, 1e-20f, 0.0f, 1.0f), Vector3(1, 1, 1)},
                     Pose{Vector3(0, 0, 0), Quaternion::identity(), Vector3(1, 1, 1.0000001f)}}) {
        Place(g->transform(), off);
        // Collect is not called again, so the answer must come from the level's present pose and
        // not from one remembered at collection.
        EXPECT_FALSE(chain.IsIdentity(0));
    }
}

// The tyre after a frame against the plain follow worked out again on the same hierarchy.
TEST_F(TyrePoseChainTest, TheTyreModelTakesThePlainFollowsBits) {
    engine::Random::InitState(5);
    // A quarter turn and an uneven scale between wheel and model rule out the identity shortcut,
    // while zeroHolder differs from the identity just in the signs of its zeros.
    const Pose oddHolder{Vector3(0.1f, 0.0f, -0.2f), Quaternion::Euler(Vector3(0, 0, 90)), Vector3(1, 2, 1)};
    const Pose zeroHolder{Vector3(-0.0f, -0.0f, -0.0f), Quaternion(-0.0f, -0.0f, -0.0f, 1.0f), Vector3(1, 1, 1)};
    struct Case {
        std::vector<Pose> car;
        Pose wheel, holder;
    };
    // The last two cars carry a NaN position, and an all-zero quaternion with a zero x scale, so
    // the follow has to agree on unusable input too.
    const std::vector<Case> cases = {
        {{RandomPose()}, Turned(30), kIdentity},
        {{RandomPose(), RandomPose()}, Turned(-75), kIdentity},
        {{}, Turned(10), kIdentity},                                          // the wheel is the root
        {{kIdentity}, kIdentity, kIdentity},                                  // all zeros and ones
        {{RandomPose()}, Turned(0), zeroHolder},
        {{RandomPose()}, Turned(45), oddHolder},
        {{{Vector3(kNaN, 0, 0), Quaternion::identity(), Vector3(1, 1, 1)}}, Turned(5), kIdentity},
        {{{Vector3(0, 0, 0), Quaternion(0, 0, 0, 0), Vector3(0, 1, 1)}}, Turned(5), kIdentity},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        TyreRig rig(cases[c].car, cases[c].wheel, cases[c].holder);
        // Two frames: the second starts from the first's model pose.
        for (int frame = 0; frame < 2; ++frame) {
            if (!rig.above.empty()) {
                Transform* root = rig.above.front()->transform();
                // Moves the car so that the wheel's world place changes, and a model that was not
                // updated would be caught. A rig whose wheel is the root has no car to move and is
                // checked standing still.
                root->SetLocalPosition(root->localPosition() + Vector3(0.37f, 0.0f, -0.11f));
            }
            RunFrames(1);
            // Runs after the frame, on the hierarchy as the frame left it; moving the car in
            // between would compare two different moments.
            ExpectPlainFollow(rig);
        }
    }
}

TEST_F(TyrePoseChainTest, AModelOutsideTheWheelFollowsAsBefore) {
    TyreRig rig({RandomPose()}, Turned(20), kIdentity);
    // The model moved elsewhere: the tyre falls back to the transform's own calls.
    GameObject* other = GameObject::Create("Elsewhere");
    Place(other->transform(), RandomPose());
    Transform* m = rig.model->transform();
    // The local pose is kept, so the model jumps in the world. Its parents no longer include the
    // wheel, and a chain climbed from the model would not meet it.
    m->SetParent(other->transform(), false);
    RunFrames(1);
    ExpectPlainFollow(rig);
}

// The sparks' follow and the position they measure their travel from.
TEST_F(TyrePoseChainTest, TheSparksTakeThePlainFollowsBits) {
    engine::Random::InitState(9);
    // Covers two random levels, one random level, and two identity levels where the shortcuts can
    // apply.
    for (const std::vector<Pose>& car : {std::vector<Pose>{RandomPose(), RandomPose()}, std::vector<Pose>{RandomPose()},
                                         std::vector<Pose>{kIdentity, kIdentity}}) {
        Transform* parent = nullptr;
        for (const Pose& p : car) {
            GameObject* g = GameObject::Create("Car");
            if (parent) g->transform()->SetParent(parent, false);
            Place(g->transform(), p);
            parent = g->transform();
        }
        GameObject* sparks = GameObject::Create("Sparks");
        sparks->transform()->SetParent(parent, false);
        // No sparkMesh is added here; the following must work without one.
        auto* effect = sparks->AddComponent<sparkEffect>();
        effect->offset = Vector3(0.25f, -0.5f, 1.0f);
        for (int frame = 0; frame < 2; ++frame) {
            parent->SetLocalPosition(parent->localPosition() + Vector3(0.0f, 0.0f, 0.5f));
            RunFrames(1);
            Transform* t = sparks->transform();
            const Vector3 followedPosition = t->localPosition();
            const Quaternion followedRotation = t->localRotation();
            // Checked before the setters below touch the transform: the remembered position must
            // be the one reached after following in this frame, or the next frame's travel would
            // be measured from the wrong place.
            EXPECT_TRUE(SameBits(effect->lastPos, t->position()));
            // The offset is added along the world's axes and does not turn with the car. With the
            // car at (0, 0, 0.5) the sparks belong at (0.25, -0.5, 1.5), and their world rotation
            // is the identity however the car is turned.
            t->SetPosition(parent->position() + effect->offset);
            t->SetRotation(Quaternion::identity());
            EXPECT_TRUE(SameBits(followedPosition, t->localPosition()));
            EXPECT_TRUE(SameBits(followedRotation, t->localRotation()));
        }
    }
}

} // namespace
