// The live tuning list: entries by type and path, properties read and written by name.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "car/vehicle/CarRefMembers.h"
#include "car/vehicle/ComponentTunningList.h"
#include "engine/ComponentTypes.h"
#include "engine/Resources.h"
#include "support/LogCapture.h"

namespace {

using List = ComponentTunningList;

// Gives each test one spawned car and an empty tuning list. The list is a single shared instance,
// so it is reset on both sides of a test to keep entries from leaking into the next one.
class TunningListTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // The reset comes before the car is spawned and stepped, so nothing from here on sees
        // entries of an earlier test.
        List::ResetInstance();
        car = Spawn();
        Steps(1);
    }
    void TearDown() override {
        List::ResetInstance();
        // Replaces the stored list that a test may have registered with an empty factory;
        // otherwise the next fresh instance would be filled from it.
        engine::Resources::RegisterAsset(List::mlFileName, {});
        CarFixture::TearDown();
    }
    // Finds or adds the entry for the pair and returns a reference into the shared list. Adding a
    // further entry can move the elements, so a test that holds two references has to create both
    // entries first.
    List::ObjectCompnent& Entry(const std::string& type, const std::string& path) {
        return List::Instance().objectsComponents[static_cast<std::size_t>(List::setObjectComponent(type, path))];
    }
    Car car;
};

TEST_F(TunningListTest, PathConstantsAndEmptyStart) {
    EXPECT_EQ(List::mlFullFileName, "Assets/Resources/componentTunningList.asset");
    EXPECT_TRUE(List::Instance().objectsComponents.empty());
    EXPECT_TRUE(List::Instance().liveUpdate);
}

TEST_F(TunningListTest, SecondSetWithTheSamePairReturnsTheSameIndex) {
    const int a = List::setObjectComponent("UlvekCarControl", "TestCar");
    const int b = List::setObjectComponent("CarWheel", "TestCar/WheelFL");
    EXPECT_EQ(List::setObjectComponent("UlvekCarControl", "TestCar"), a);
    EXPECT_EQ(List::getObjectComponent("CarWheel", "TestCar/WheelFL"), b);
    // Type and path form the key together: the type is known at another path, yet this pair is not
    // found. A failed lookup gives -1 and adds nothing, so the size checked next is still 2.
    EXPECT_EQ(List::getObjectComponent("CarWheel", "TestCar"), -1);
    EXPECT_EQ(List::Instance().objectsComponents.size(), 2u);
}

TEST_F(TunningListTest, ReadingAPropertyNeverAddedLogsAndGivesZero) {
    DebugLogCapture debug;
    auto& e = Entry("UlvekCarControl", "TestCar");
    // The conversion to float is the read and the assignment below is the write. Each logs once,
    // which makes the two lines counted.
    EXPECT_EQ(float(e["motorMax"]), 0.0f);
    e["motorMax"] = 5.0f;
    EXPECT_EQ(debug.CountExact("property not added"), 2u);
    // The component does exist here, so this shows that the refused write didn't reach it.
    EXPECT_FLOAT_EQ(car.control->motorMax, 1.0f);
}

TEST_F(TunningListTest, MissingObjectIsNullForEveryReadAndWrite) {
    DebugLogCapture debug;
    // Both entries are made before any reference is taken, one with a known type on a missing
    // child and one with an unknown type on a real object.
    List::setObjectComponent("UlvekCarControl", "TestCar/NoSuchChild");
    List::setObjectComponent("NoSuchType", "TestCar");
    auto& e = Entry("UlvekCarControl", "TestCar/NoSuchChild");   // no new entries: references stay valid
    auto& unknownType = Entry("NoSuchType", "TestCar");
    EXPECT_FALSE(e.addProperty("motorMax"));
    EXPECT_FALSE(unknownType.addProperty("motorMax"));
    EXPECT_TRUE(e.propertys.empty());
    EXPECT_EQ(float(e["motorMax"]), 0.0f);
    e["motorMax"] = 3.0f;
    // Two refused addProperty calls, one read and one write make four lines. The missing object is
    // reported ahead of the missing property, although motorMax was never added either.
    EXPECT_EQ(debug.CountExact("objetc is null"), 4u);
}

TEST_F(TunningListTest, AddPropertyTakesTheCurrentValueAndWritesReachTheCar) {
    // Set to something other than the default of 1, so the values taken over below can only come
    // from the live component.
    car.control->motorMax = 2.5f;
    auto& e = Entry("UlvekCarControl", "TestCar");
    ASSERT_TRUE(e.addProperty("motorMax"));
    ASSERT_TRUE(e.addProperty("ForwardWheelFriction.grip"));
    // Taken after both addProperty calls, since growing the list could leave a reference to its
    // first element dangling.
    const List::ComponentProperty& p = e.propertys[0];
    EXPECT_EQ(p.name, "motorMax");
    EXPECT_FLOAT_EQ(p.initValue, 2.5f);
    EXPECT_FLOAT_EQ(p.startValue, 2.5f);
    // The end of the range starts one above the current value: 2.5 gives 3.5.
    EXPECT_FLOAT_EQ(p.endValue, 3.5f);
    e["motorMax"] = 7.0f;
    EXPECT_FLOAT_EQ(car.control->motorMax, 7.0f);
    EXPECT_FLOAT_EQ(float(e["motorMax"]), 7.0f);
    // The dotted name reaches into the curve held by the control. After one step all four wheels
    // must show 640 on their own ForwardWheelFriction.
    e["ForwardWheelFriction.grip"] = 640.0f;
    Steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car.wheel(i)->ForwardWheelFriction->grip, 640.0f) << "shared with tyre " << i;
}

TEST_F(TunningListTest, ResolvedEntriesListTheFloatsOfTheComponent) {
    struct Case { const char* type; const char* path; const char* member; };
    const Case cases[] = {{"UlvekCarControl", "TestCar", "SidewaysWheelFriction.driftSlope"},
                          {"CarWheel", "TestCar/WheelRR", "performancePeak"},
                          {"Halvori4.WheelCollider", "TestCar/WheelFL", "radius"}};
    // Each row pairs a type with an object that carries it, and its member must be among the
    // listed floats. The first row also proves that members of a nested curve are listed under a
    // dotted name.
    for (const Case& c : cases) {
        auto& e = Entry(c.type, c.path);
        ASSERT_NE(e.component(), nullptr) << c.type;
        const auto& names = e.floatProperies;
        EXPECT_NE(std::find(names.begin(), names.end(), c.member), names.end()) << c.type << " " << c.member;
    }
    // The same pair as the last row, so this returns the existing entry rather than a second one.
    auto& collider = Entry("Halvori4.WheelCollider", "TestCar/WheelFL");
    ASSERT_TRUE(collider.addProperty("radius"));
    EXPECT_FLOAT_EQ(collider.propertys[0].initValue, 0.35f);
}

TEST_F(TunningListTest, CloneCopiesNamesAndAllFourValues) {
    List::ObjectCompnent e;
    e.name = "CarWheel";
    e.fullPathObject = "TestCar/WheelFL";
    // Four different numbers, so two fields swapped in the copy would be noticed. The entry is a
    // plain object outside the list, so cloning needs no lookup in the scene.
    e.propertys.push_back({"health", 1.0f, 2.0f, 3.0f, 4.0f});
    const List::ObjectCompnent c = e.Clone();
    EXPECT_EQ(c.name, e.name);
    EXPECT_EQ(c.fullPathObject, e.fullPathObject);
    ASSERT_EQ(c.propertys.size(), 1u);
    EXPECT_EQ(c.propertys[0].name, "health");
    EXPECT_EQ(c.propertys[0].initValue, 1.0f);
    EXPECT_EQ(c.propertys[0].startValue, 2.0f);
    EXPECT_EQ(c.propertys[0].endValue, 3.0f);
    EXPECT_EQ(c.propertys[0].slidValue, 4.0f);
}

TEST_F(TunningListTest, RegisteredResourceEntriesAreTaken) {
    // The factory builds a new list on each call, so changes made through the instance don't flow
    // back into the registered asset.
    engine::Resources::RegisterAsset(List::mlFileName, [] {
        auto stored = std::make_shared<List>();
        List::ObjectCompnent e;
        e.name = "UlvekCarControl";
        e.fullPathObject = "TestCar";
        e.propertys.push_back({"motorMax", 1, 1, 2, 0});
        stored->objectsComponents.push_back(e);
        return stored;
    });
    // Needed after registering: an instance made earlier would carry on without the stored
    // entries. Index 0 below then shows that the entry was loaded, because getObjectComponent
    // doesn't add one.
    List::ResetInstance();
    EXPECT_EQ(List::getObjectComponent("UlvekCarControl", "TestCar"), 0);
    // The property came with the stored entry, so it can be written without calling addProperty
    // first.
    List::Instance().objectsComponents[0]["motorMax"] = 4.0f;
    EXPECT_FLOAT_EQ(car.control->motorMax, 4.0f);
}

// Runs on the plain CarFixture, without the list and its spawned car, so it registers the
// component types and builds a car itself.
TEST_F(CarFixture, ComponentLookupByTypeName) {
    RegisterCarComponentTypes();
    auto* car = content::BuildTestCar(engine::Vector3(0, 0.5f, 0));
    auto* wheel = engine::GameObject::Find("TestCar/WheelFL");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(engine::ComponentTypes::Find(car, "UlvekCarControl"), car->GetComponent<UlvekCarControl>());
    EXPECT_EQ(engine::ComponentTypes::Find(wheel, "Halvori4.WheelCollider"), wheel->GetComponent<Halvori4::WheelCollider>());
    // The collider is found under its qualified name and under its bare one.
    EXPECT_EQ(engine::ComponentTypes::Find(wheel, "WheelCollider"), wheel->GetComponent<Halvori4::WheelCollider>());
    EXPECT_EQ(engine::ComponentTypes::Find(wheel, "CarWheel"), wheel->GetComponent<CarWheel>());
    // The lookup stays on the given object: the wheels are children of the car, so asking the car
    // for one gives null.
    EXPECT_EQ(engine::ComponentTypes::Find(car, "CarWheel"), nullptr);
    EXPECT_EQ(engine::ComponentTypes::Find(car, "CarControl"), nullptr);   // the class's own name only
    EXPECT_EQ(engine::ComponentTypes::Find(nullptr, "CarWheel"), nullptr);
}

} // namespace
