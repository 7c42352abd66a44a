/*
 * Reads, writes and lists float members by name, including dotted paths into nested objects. Two
 * sample types describe themselves in static tables, and ZDRef works from the table that
 * RefMembers returns. Failures are reported through the log, and a failed read gives 0, so the
 * tests check values and log entries together.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "core/ZDRef.h"

namespace {

struct Spring {
    float spring = 0;
    float damper = 0;
    // Built on the first call and kept for the whole run, because Tuning's table uses it to
    // describe its nested members.
    static const ZDRefTable& Members() {
        static const ZDRefTable table = ZDRefTableOf<Spring>().Field("spring", &Spring::spring).Field("damper", &Spring::damper);
        return table;
    }
};

struct TuningBase {
    float baseGrip = 9;
};

// The starting values differ from one another, so a lookup that reaches the wrong member shows in
// the result.
class Tuning : public TuningBase, public ZDRefObject {
public:
    float grip = 1.5f;
    Spring suspension{2, 3};
    int gears = 6;
    Spring* extra = nullptr;

    float Mass() const { return mass_; }
    void SetMass(float v) { mass_ = v; }
    float Speed() const { return 42; }
    // Returns a copy, so a change inside it takes effect only when the whole Spring goes back
    // through SetFront.
    Spring Front() const { return front_; }
    void SetFront(Spring s) { front_ = s; }

    const ZDRefTable& RefMembers() const override {
        // The order here is the order in which GetAllFloats lists names. A null setter makes Speed
        // read-only, and the entry after FromBase counts as inherited, which the lookups refuse.
        static const ZDRefTable table = ZDRefTableOf<Tuning>()
                                            .Property("Mass", &Tuning::Mass, &Tuning::SetMass)
                                            .Property("Speed", &Tuning::Speed, nullptr)
                                            .Property("Front", &Tuning::Front, &Tuning::SetFront, &Spring::Members())
                                            .Field("grip", &Tuning::grip)
                                            .Field("suspension", &Tuning::suspension, &Spring::Members())
                                            .Field("gears", &Tuning::gears)
                                            .Field("extra", &Tuning::extra, &Spring::Members())
                                            .FromBase()
                                            .Field("baseGrip", &Tuning::baseGrip);
        return table;
    }

private:
    float mass_ = 1200;
    Spring front_{4, 5};
};

} // namespace

TEST(ZDRefTest, ReadsMembersAndPaths) {
    Tuning t;
    DebugLogCapture log;
    // The last path has a part too many; the extra x is ignored and suspension.spring is read.
    const std::vector<std::pair<std::string, float>> cases = {
        {"grip", 1.5f}, {"Mass", 1200}, {"suspension.damper", 3}, {"Front.spring", 4}, {"suspension.spring.x", 2},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(ZDRef::GetComponentFValue(t, name), value) << name;
    EXPECT_TRUE(log.Entries().empty());
}

TEST(ZDRefTest, FailedLookupsLogAndReadZero) {
    Tuning t;
    // The message shows how far the lookup came. When the first part is unknown the full path is
    // logged; when it names a member, as in suspension.gears or the null extra, only the last part
    // is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing", "float property not found : nothing"},
        {"Speed", "float property not found : Speed"},          // read-only property
        {"baseGrip", "float property not found : baseGrip"},    // declared by a base class
        {"gears", "property value not float"},
        {"nope.damper", "float property not found : nope.damper"},
        {"suspension.gears", "float property not found : gears"},
        {"extra.spring", "float property not found : spring"},  // holds no object
    };
    for (const auto& [name, message] : cases) {
        DebugLogCapture log;
        EXPECT_EQ(ZDRef::GetComponentFValue(t, name), 0.0f) << name;
        EXPECT_TRUE(log.Has(message)) << name;
    }
}

TEST(ZDRefTest, WritesMembersAndWritesNestedValuesBack) {
    Tuning t;
    ZDRef::SetComponentFValue(t, "grip", 2.5f);
    ZDRef::SetComponentFValue(t, "Mass", 900);
    ZDRef::SetComponentFValue(t, "suspension.damper", 7);
    // Needs a read of Front, a change to the copy and a SetFront. The spring must stay 4, since
    // only damper was named.
    ZDRef::SetComponentFValue(t, "Front.damper", 8);
    EXPECT_EQ(t.grip, 2.5f);
    EXPECT_EQ(t.Mass(), 900);
    EXPECT_EQ(t.suspension.damper, 7);
    EXPECT_EQ(t.Front().damper, 8);
    EXPECT_EQ(t.Front().spring, 4);

    DebugLogCapture log;
    ZDRef::SetComponentFValue(t, "nothing", 1);
    EXPECT_TRUE(log.Has("float property not found"));
    ZDRef::SetComponentFValue(t, "nope.x", 1);
    EXPECT_TRUE(log.Has("float property not found : nope.x"));
}

TEST(ZDRefTest, ListsFloatsOneLevelDeep) {
    Tuning t;
    // Speed is listed although reading it by name is refused. The int gears, the inherited
    // baseGrip and the null extra are left out.
    EXPECT_EQ(ZDRef::GetAllFloats(t), (std::vector<std::string>{"Mass", "Speed", "Front.spring", "Front.damper", "grip",
                                                                "suspension.spring", "suspension.damper"}));
    // Leaves out nested members and the read-only Speed.
    EXPECT_EQ(ZDRef::GetAllObjFloats(t), (std::vector<std::string>{"Mass", "grip"}));
    Spring s;
    // Once the pointer holds an object its floats are listed too, last because extra comes after
    // the others in the table.
    t.extra = &s;
    EXPECT_EQ(ZDRef::GetAllFloats(t).back(), "extra.damper");
}
