// Per-platform property profiles: values kept per profile and written by name into
// components, scene objects and materials; the loading screen's first tip follows the platform.
#include <cstring>
#include <memory>

#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/ProfileTipsContent.h"
#include "content/SceneFlowContent.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Shader.h"
#include "startup/GamePrfileObject.h"
#include "support/EngineFixture.h"

namespace {

// Recorded as plain integers under the Enum kind, so the order matters: 0 is Asphalt, 1 is Gravel
// and 2 is Snow.
enum class Surface { Asphalt, Gravel, Snow };

// A component with a member of every kind.
class Tuned : public engine::Behaviour, public ZDRefObject {
public:
    int gears = 5;
    bool abs = true;
    float grip = 0.5f;
    float slip = 0.25f;
    engine::Color tint = engine::Color::white();
    std::string label = "stock";
    engine::Vector2 v2{1, 2};
    engine::Vector3 v3{1, 2, 3};
    engine::Vector4 v4{1, 2, 3, 4};
    engine::Rect rect{0, 0, 10, 10};
    engine::Ref<engine::Object> target;
    Surface surface = Surface::Asphalt;
    // Backs a second table entry called "label" that has a getter but no setter, next to the
    // writable field of the same name.
    std::string Title() const { return "read only"; }

    const ZDRefTable& RefMembers() const override {
        // The table is built on the first call and shared by the instances, since it holds member
        // pointers and not addresses. The read-only "label" is listed ahead of the field on
        // purpose: a lookup that stopped at the first match by name would never reach the writable
        // one.
        static const ZDRefTable table = ZDRefTableOf<Tuned>()
                                            .Property<std::string>("label", &Tuned::Title, nullptr)
                                            .Field("gears", &Tuned::gears)
                                            .Field("abs", &Tuned::abs)
                                            .Field("grip", &Tuned::grip)
                                            .Field("slip", &Tuned::slip)
                                            .Field("tint", &Tuned::tint)
                                            .Field("label", &Tuned::label)
                                            .Field("v2", &Tuned::v2)
                                            .Field("v3", &Tuned::v3)
                                            .Field("v4", &Tuned::v4)
                                            .Field("rect", &Tuned::rect)
                                            .Field("target", &Tuned::target)
                                            .Field("surface", &Tuned::surface);
        return table;
    }
};

// Sets up one scene object that carries both the component to be tuned and the profile component
// that writes to it.
class PropertyProfiles : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // This is a static flag, so TearDown has to switch it off again or it would stay on for
        // the tests that follow.
        Debug::Enable = true;
        content::RegisterProfileTargets();
        go = engine::GameObject::Create("car");
        tuned = go->AddComponent<Tuned>();
        profile = go->AddComponent<GamePrfileObject>();
    }
    void TearDown() override {
        // Undoes the platform chosen by the loading screen test, which would otherwise leak into
        // later tests.
        engine::Application::ResetForTests();
        EngineFixture::TearDown();
        Debug::Enable = false;
    }
    // Records the member with its current value, enabled, and stores per-profile values.
    template <class V>
    void Record(engine::Object* obj, const std::string& name, V now, V mobile, V web, ZDRefValueKind kind) {
        // This call has to come first, because it creates the record that the two calls below look
        // up. It fills the entries of the three profiles with the current value; entries 1 and 2
        // are then replaced. Recording gears with 5, 4 and 6 goes from 5, 5, 5 to 5, 4, 6 in the
        // order Windows, Mobile, Web.
        profile->setPropertyEnable(obj, name, std::any(now), kind, true);
        ASSERT_TRUE(profile->getFoldState(obj)->setPropertyValue(name, 1, std::any(mobile))) << name;
        ASSERT_TRUE(profile->getFoldState(obj)->setPropertyValue(name, 2, std::any(web))) << name;
    }

    engine::GameObject* go = nullptr;
    Tuned* tuned = nullptr;
    GamePrfileObject* profile = nullptr;
};

TEST_F(PropertyProfiles, StorageRunsFollowTheRecordingOrder) {
    // Each recorded member reserves three neighbouring entries in the list for its kind, one per
    // profile, and its id is the index of the first. "grip" takes entries 0 to 2 and "slip" 3 to
    // 5. The profile order must therefore stay in step with the stored values.
    profile->setPropertyEnable(tuned, "grip", std::any(0.5f), ZDRefValueKind::Float, true);
    profile->setPropertyEnable(tuned, "slip", std::any(0.25f), ZDRefValueKind::Float, true);
    ObjectFold* fold = profile->getFoldState(tuned);
    ASSERT_NE(fold, nullptr);
    EXPECT_TRUE(fold->foldValue);
    EXPECT_EQ(fold->floats, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(fold->getProperty("grip")->id, 0);
    EXPECT_EQ(fold->getProperty("slip")->id, 3);
    EXPECT_EQ(ObjectFold::profiles(), (std::vector<std::string>{"Windows", "Mobile", "Web"}));

    // Asking about an unrecorded member records it, disabled.
    EXPECT_FALSE(profile->getPropertyEnable(tuned, "gears", std::any(5), ZDRefValueKind::Int));
    // Asking has a side effect: the disabled record reserves its three entries as well, in the
    // integer list, so the float ids are not disturbed.
    ASSERT_NE(fold->getProperty("gears"), nullptr);
    EXPECT_FALSE(fold->getProperty("gears")->enabledValue);
    EXPECT_EQ(fold->ints.size(), 3u);
    // No record, no question answered.
    EXPECT_FALSE(profile->getPropertyEnable(go, "name", std::any(std::string("car")), ZDRefValueKind::String));
    // Recording by asking works only for an object that already has a fold, as tuned does.
    // getFoldState merely looks one up, so this check must run before getObjectFold below creates
    // a fold for go.
    EXPECT_EQ(profile->getFoldState(go), nullptr);
    EXPECT_EQ(profile->setObjectFold(nullptr, true), nullptr);
    EXPECT_TRUE(profile->getObjectFold(go));   // made on demand
}

TEST_F(PropertyProfiles, EveryKindIsWrittenIntoAComponentAndNamesCompareExactly) {
    auto other = engine::GameObject::Create("other");
    // In each call the three values are those for Windows, Mobile and Web. The first repeats what
    // the component holds at this point.
    Record(tuned, "gears", 5, 4, 6, ZDRefValueKind::Int);
    Record(tuned, "abs", true, false, true, ZDRefValueKind::Bool);
    Record(tuned, "grip", 0.5f, 0.8f, 0.6f, ZDRefValueKind::Float);
    Record(tuned, "tint", engine::Color::white(), engine::Color::red(), engine::Color::blue(), ZDRefValueKind::Color);
    Record(tuned, "label", std::string("stock"), std::string("touch"), std::string("web"), ZDRefValueKind::String);
    Record(tuned, "v2", engine::Vector2{1, 2}, engine::Vector2{3, 4}, engine::Vector2{5, 6}, ZDRefValueKind::Vector2);
    Record(tuned, "v3", engine::Vector3{1, 2, 3}, engine::Vector3{4, 5, 6}, engine::Vector3{7, 8, 9}, ZDRefValueKind::Vector3);
    Record(tuned, "v4", engine::Vector4{1, 2, 3, 4}, engine::Vector4{5, 6, 7, 8}, engine::Vector4{0, 0, 0, 1}, ZDRefValueKind::Vector4);
    Record(tuned, "rect", engine::Rect{0, 0, 10, 10}, engine::Rect{1, 1, 5, 5}, engine::Rect{2, 2, 8, 8}, ZDRefValueKind::Rect);
    // The reference is wrapped as a Ref to the base Object even though it points at a scene
    // object, since the std::any has to hold exactly the type expected for the Object kind. The
    // Web entry is left empty on purpose.
    Record(tuned, "target", engine::Ref<engine::Object>(), engine::Ref<engine::Object>(other), engine::Ref<engine::Object>(),
           ZDRefValueKind::Object);
    Record(tuned, "surface", 0, 2, 1, ZDRefValueKind::Enum);
    // The Mobile value is stored although the record is disabled. The member must stay at 0.25,
    // which shows that the enabled flag is checked when a profile is applied, not when a value is
    // stored.
    profile->setPropertyEnable(tuned, "slip", std::any(0.25f), ZDRefValueKind::Float, false);   // disabled
    ASSERT_TRUE(profile->getFoldState(tuned)->setPropertyValue("slip", 1, std::any(0.9f)));

    // The unknown name must change nothing. Had case been ignored, gears would already be 4 here.
    profile->applyProfile("mobile");   // names compare exactly
    EXPECT_EQ(tuned->gears, 5);
    profile->applyProfile("Mobile");
    EXPECT_EQ(tuned->gears, 4);
    EXPECT_FALSE(tuned->abs);
    EXPECT_FLOAT_EQ(tuned->grip, 0.8f);
    EXPECT_EQ(tuned->tint, engine::Color::red());
    EXPECT_EQ(tuned->label, "touch");   // the read-only property is passed over for the field
    EXPECT_EQ(tuned->v2, (engine::Vector2{3, 4}));
    EXPECT_EQ(tuned->v3, (engine::Vector3{4, 5, 6}));
    EXPECT_EQ(tuned->v4, (engine::Vector4{5, 6, 7, 8}));
    EXPECT_EQ(tuned->rect.width, 5.0f);
    EXPECT_EQ(tuned->target.get(), other);
    EXPECT_EQ(tuned->surface, Surface::Snow);
    EXPECT_FLOAT_EQ(tuned->slip, 0.25f);   // disabled: kept

    // A none reference is not written.
    profile->applyProfile(2);
    // The surface changing to Gravel proves that profile 2 was applied, so the kept target is due
    // to its empty reference and not to a skipped profile.
    EXPECT_EQ(tuned->target.get(), other);
    EXPECT_EQ(tuned->surface, Surface::Gravel);
}

TEST_F(PropertyProfiles, SceneObjectsAndMaterialsTakeTheirProfile) {
    // The shared pointer keeps the material alive for the whole test; the records and the list
    // below are built from its raw pointer.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    material->SetRenderQueue(2000);
    Record(go, "name", std::string("car"), std::string("car_mobile"), std::string("car_web"), ZDRefValueKind::String);
    Record(go, "tag", std::string("Player"), std::string("Touch"), std::string("Web"), ZDRefValueKind::String);
    Record(go, "layer", 0, 8, 9, ZDRefValueKind::Int);
    Record(material.get(), "color", engine::Color::white(), engine::Color::green(), engine::Color::black(), ZDRefValueKind::Color);
    Record(material.get(), "renderQueue", 2000, 3000, 2450, ZDRefValueKind::Int);
    // The lists matter only when applyProfile gets a second argument: 2 selects the scene objects
    // and 1 the materials. The one-argument form used in the other tests writes to recorded
    // objects without these lists being filled.
    profile->objectsLST = {engine::Ref<engine::GameObject>(go)};
    profile->materialsLST = {engine::Ref<engine::Object>(material.get())};

    profile->applyProfile(1, 2);   // only the listed scene objects
    EXPECT_EQ(go->name(), "car_mobile");
    EXPECT_EQ(go->tag(), "Touch");
    EXPECT_EQ(go->layer(), 8);
    // The material has a recorded Mobile value of 3000, so 2000 shows that the call for scene
    // objects left it alone.
    EXPECT_EQ(material->renderQueue(), 2000);
    profile->applyProfile(1, 1);
    EXPECT_EQ(material->color(), engine::Color::green());
    EXPECT_EQ(material->renderQueue(), 3000);
    // Profile 2 is valid and has a name recorded for go, so the unchanged name comes from the list
    // number alone.
    profile->applyProfile(2, 7);   // no such list
    EXPECT_EQ(go->name(), "car_mobile");
}

TEST_F(PropertyProfiles, OutOfRangeIdsMismatchedKindsAndGoneTargetsWriteNothing) {
    Record(tuned, "gears", 5, 4, 6, ZDRefValueKind::Int);
    // "grip" recorded as an int: a kind that does not fit the float member.
    Record(tuned, "grip", 1, 2, 3, ZDRefValueKind::Int);
    // With three profiles, 3 is the first id past the end and -1 the first one below the range.
    // Clearing the log on each pass lets the count show exactly one message per call.
    for (const int id : {3, -1}) {
        log.Clear();
        profile->applyProfile(id);
        EXPECT_EQ(tuned->gears, 5) << id;
        EXPECT_EQ(log.CountContaining("no profile " + std::to_string(id)), 1) << id;
    }
    // One unsuitable record does not stop the others: gears takes its value, while the integer 2
    // recorded for grip is not converted to a float.
    profile->applyProfile(1);
    EXPECT_EQ(tuned->gears, 4);
    EXPECT_FLOAT_EQ(tuned->grip, 0.5f);
    // A value that does not fit the kind it is recorded as reserves nothing.
    profile->setPropertyEnable(tuned, "slip", std::any(std::string("x")), ZDRefValueKind::Float, true);
    // The record still exists, but its kind is None because a string was offered for a float.
    // Applying a profile then passes over it, so slip keeps its 0.25.
    EXPECT_EQ(profile->getFoldState(tuned)->getProperty("slip")->kind, ZDRefValueKind::None);
    profile->applyProfile(2);
    EXPECT_FLOAT_EQ(tuned->slip, 0.25f);

    // A transform's removal takes its scene object's records too; a destroyed target is skipped.
    profile->setObjectFold(go->transform(), true);
    profile->setObjectFold(go, true);
    // Both folds are created above, yet only the transform is named here. Code that removes a
    // transform's records must not count on those of its scene object staying.
    profile->remFoldState(go->transform());
    EXPECT_EQ(profile->getFoldState(go), nullptr);
    EXPECT_EQ(profile->getFoldState(go->transform()), nullptr);
    auto* gone = engine::GameObject::Create("gone");
    // The record is made while the object is alive and stays behind when it is destroyed, so the
    // profile below meets a target that no longer exists.
    Record(gone, "layer", 0, 3, 4, ZDRefValueKind::Int);
    engine::DestroyImmediate(gone);
    profile->applyProfile(1);   // no crash, nothing to write
}

TEST_F(PropertyProfiles, TheLoadingScreensFirstTipFollowsThePlatform) {
    // Both registrations come before the template is loaded below, because the loader is built
    // from registered content and its tip carries a ThemeText.
    content::theme::RegisterTheme();
    content::RegisterSceneFlowContent();
    struct Case { engine::RuntimePlatform platform; const char* key; };
    // Of these four platforms only Android leads to the touch tip; the editor and the browser
    // player get the keyboard tip like the desktop player.
    for (const Case c : {Case{engine::RuntimePlatform::LinuxPlayer, content::kKeyboardTip},
                         Case{engine::RuntimePlatform::WindowsEditor, content::kKeyboardTip},
                         Case{engine::RuntimePlatform::Android, content::kTouchTip},
                         Case{engine::RuntimePlatform::WebGLPlayer, content::kKeyboardTip}}) {
        // The platform is set before the loader is created, so a fresh loader sees the right one
        // on each pass. The two frames after that let it start up and choose its tip.
        engine::Application::SetPlatform(c.platform);
        auto* loader = engine::Instantiate(engine::Resources::LoadTemplate("prefs/progressBarMeshed"));
        RunFrames(2);
        auto* tip = loader->transform()->Find("Tips")->Find("tip0")->gameObject()->GetComponent<ThemeText>();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->key, c.key) << engine::RuntimePlatformName(c.platform);
        engine::Destroy(loader);
        // Destroy is followed by a frame so that the old loader is gone before the next case
        // creates its own.
        RunFrames(1);
    }
}

// The car's tunable classes list their member tables' base first, ahead of the engine object:
// a profile value lands in the named member and nowhere else.
TEST_F(PropertyProfiles, CarClassesTakeTheValueInTheirOwnMemberOnly) {
    // Results are collected first and judged at the end, so one failing class does not keep the
    // others from being tried.
    struct Outcome { std::string name; bool changed; bool restKept; };
    // T is the component's class and M the class that declares the member. They are deduced
    // separately because a pointer to an inherited member has the base class in its type, which
    // need not be T.
    const auto check = [&]<class T, class M>(T* component, const std::string& name, float M::*member) {
        Record(component, name, component->*member, 0.25f, 0.75f, ZDRefValueKind::Float);
        // Copies the object's raw bytes, taken after Record so that only applyProfile lies between
        // the two copies. No frames run in this test, so nothing else gets a chance to update the
        // component. With several bases, a write through a wrongly adjusted pointer would land in
        // some other member, and this comparison exposes it.
        std::vector<unsigned char> before(sizeof(T));
        std::memcpy(before.data(), static_cast<const void*>(component), sizeof(T));
        // This also writes the components recorded by earlier checks again, which does no harm
        // because they receive the same 0.25.
        profile->applyProfile(1);
        std::vector<unsigned char> after(sizeof(T));
        std::memcpy(after.data(), static_cast<const void*>(component), sizeof(T));
        // Byte distance of the member from the start of the full object, base parts included.
        const auto at = static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(component->*member)) -
                                                 reinterpret_cast<const unsigned char*>(component));
        // Puts the old bytes of the tested float back into the second copy. For a float at offset
        // 40, bytes 40 to 43 are restored, and any difference left between the copies lies outside
        // the member.
        std::memcpy(after.data() + at, before.data() + at, sizeof(float));
        // Comparing floats with == is sound here because 0.25 has an exact binary form and is
        // stored without arithmetic.
        return Outcome{name, component->*member == 0.25f, before == after};
    };
    std::vector<Outcome> outcomes;
    auto* car = engine::GameObject::Create("tuned car");
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    outcomes.push_back(check(car->AddComponent<UlvekCarControl>(), "steerMax", &UlvekCarControl::steerMax));
    outcomes.push_back(check(car->AddComponent<CarSettings>(), "stabilizerFactor", &CarSettings::stabilizerFactor));
    auto* wheel = engine::GameObject::Create("wheel");
    outcomes.push_back(check(wheel->AddComponent<CarWheel>(), "sidewaysForceFactor", &CarWheel::sidewaysForceFactor));
    auto* collider = engine::GameObject::Create("collider");
    // The table name differs from the C++ name: "radius" has to reach m_Radius, so renaming the
    // field must not change the string.
    outcomes.push_back(check(collider->AddComponent<Halvori4::WheelCollider>(), "radius", &Halvori4::WheelCollider::m_Radius));
    // Serves as the control case: the same check has to pass for a class whose engine base comes
    // before its table base.
    outcomes.push_back(check(tuned, "grip", &Tuned::grip));   // engine object first
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.changed) << o.name;
        EXPECT_TRUE(o.restKept) << o.name;
    }
    EXPECT_EQ(outcomes.size(), 5u);
}

} // namespace
