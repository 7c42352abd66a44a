/*
 * Builds a small quality panel by hand, gives it device scores, and checks which levels can be
 * tapped, which one shows as selected, and what a choice stores and rebuilds. A test first sets
 * the scores through Device, then calls Build, which wires the panel while its root is inactive
 * and activates it last. Taps and messages then go to the built objects, and the results are read
 * back from icons, stores and the log. The scores are static, so they are reset on both sides of
 * each test. The last test does the same for the motion blur box of the mobile settings.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "content/DialogTemplates.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UIBoxCollider.h"
#include "garage/CarInformations.h"
#include "menus/MobileSettings.h"
#include "menus/QualityUI.h"
#include "paint/TextureProjector.h"
#include "startup/QualityManager.h"
#include "ui/GuiManager.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIRadioButton2.h"
#include "ui/UITextureDynamic.h"

namespace {

engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

class QualityPanel : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        content::BuildSceneGuiManager();
        QualityManager::ResetForTests();
        // Set after the reset, so the reset cannot overwrite it, and before a test builds its
        // panel.
        QualityManager::calculated = true;
    }
    void TearDown() override {
        // Both are static and outlive a test, so they are cleared here even if the test stopped
        // early on a failed assertion.
        CarInformations::Current = nullptr;
        CarInformations::garageCar = nullptr;
        QualityManager::ResetForTests();
        MenusFixture::TearDown();
    }
    // The score may lie above the maximum, as in the 150/100 case below. It is passed on
    // unclamped, so the clamping under test is left to the panel.
    void Device(int quality, int maximum) {
        QualityManager::deviceQuality = quality;
        QualityManager::maxDeviceQuality = maximum;
    }
    // Needs root to be set, as it becomes both the parent and the radio group. The four levels
    // share that group, so selecting one can clear the others. The collider is what Tappable
    // reads, and the selected icon is what Selected reads.
    UIRadioButton2* Level(const std::string& name) {
        auto* go = Under(root, name);
        go->AddComponent<engine::UIBoxCollider>();
        auto* level = go->AddComponent<UIRadioButton2>();
        level->Group = root;
        level->icon_active = Under(go, "Active")->AddComponent<UITextureDynamic>();
        level->icon_inactive = Under(go, "Inactive")->AddComponent<UITextureDynamic>();
        level->icon_selected = Under(go, "Selected")->AddComponent<UITextureDynamic>();
        return level;
    }
    // The root stays inactive until every level and the Apply button are in place, so the panel
    // does not wake up on empty fields. Each call overwrites root and ui, so a test that builds
    // more than once must destroy the earlier root itself.
    void Build() {
        root = engine::GameObject::Create("QualityUI");
        root->SetActive(false);
        ui = root->AddComponent<QualityUI>();
        ui->high = Level("High");
        ui->midium = Level("Medium");
        ui->low = Level("Low");
        ui->veryLow = Level("VeryLow");
        ui->applyButton = Under(root, "Apply");
        root->SetActive(true);
        RunFrames(1);
    }
    // Reads the icon and not a flag of the button, so the tests check what the player would see.
    static bool Selected(UIRadioButton2* level) { return level->icon_selected->enabled(); }
    static bool Tappable(UIRadioButton2* level) { return level->collider()->enabled(); }
    // The order is part of the contract: the indexes in the Case table below count through this
    // list.
    std::vector<UIRadioButton2*> Levels() const { return {ui->high.get(), ui->midium.get(), ui->low.get(), ui->veryLow.get()}; }

    engine::GameObject* root = nullptr;
    QualityUI* ui = nullptr;
};

TEST_F(QualityPanel, TheDeviceLimitGreysLevelsAndClampsTheShownOne) {
    struct Case {
        int stored, maximum;
        std::vector<bool> tappable;
        int selected;   // index into high, medium, low, very low
    };
    // With 150 stored and a limit of 100, high is greyed and medium, index 1, is shown in its
    // place. A score of 60 lies between two levels and shows as low. With a limit of 50, high and
    // medium are both greyed while 30 still shows as very low.
    for (const Case& c : std::vector<Case>{{150, 100, {false, true, true, true}, 1},
                                           {150, 150, {true, true, true, true}, 0},
                                           {60, 150, {true, true, true, true}, 2},
                                           {30, 50, {false, false, true, true}, 3}}) {
        Device(c.stored, c.maximum);
        Build();
        const auto levels = Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(Tappable(levels[i]), c.tappable[i]) << c.stored << "/" << c.maximum << " level " << i;
            // Every level is compared with the expected index, so a second lit icon fails as
            // surely as a missing one.
            EXPECT_EQ(Selected(levels[i]), static_cast<int>(i) == c.selected) << c.stored << "/" << c.maximum << " level " << i;
        }
        EXPECT_FALSE(ui->applyButton->activeSelf());
        // Destroyed at once, so the next case does not run beside this panel.
        engine::DestroyImmediate(root);
    }
}

TEST_F(QualityPanel, TappingALevelShowsApplyOnlyForAChange) {
    // A score of 100 is the medium level, so a tap on low is a change and a tap back on medium is
    // none.
    Device(100, 150);
    Build();
    ui->low->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(ui->quality, 50);
    EXPECT_TRUE(ui->changed);
    EXPECT_TRUE(ui->applyButton->activeSelf());
    EXPECT_TRUE(Selected(ui->low.get()));
    ui->midium->gameObject()->SendMessage("OnClick");   // the level in effect
    EXPECT_FALSE(ui->changed);
    EXPECT_FALSE(ui->applyButton->activeSelf());

    // The root is none of the four level buttons. The panel logs -3 for it, and the quality of 100
    // and the medium mark stay as they were.
    root->SendMessage("ChangeQualityTo", engine::Value(root));
    EXPECT_TRUE(log.Contains("Quality is -3"));
    EXPECT_EQ(ui->quality, 100);
    EXPECT_TRUE(Selected(ui->midium.get()));
}

TEST_F(QualityPanel, ApplyingStoresTheScoreRebuildsTheGarageCarAndSwitchesTheEngineAtOnce) {
    Device(150, 150);
    auto* entry = engine::GameObject::Create("CarEntry")->AddComponent<CarInformations>();
    auto* model = engine::GameObject::Create("GarageCarModel");
    entry->carInstance = model;
    CarInformations::Current = entry;
    CarInformations::garageCar = model;
    // Renting a texture and giving it back leaves one waiting in the pool. Without it the empty
    // pool at the end of the test would prove nothing about applying.
    auto* pooled = TextureProjector::rt_pool.Get(64, 64, 0, engine::RenderTextureFormat::ARGB32);
    TextureProjector::rt_pool.Release(pooled);
    ASSERT_EQ(TextureProjector::rt_pool.waiting().size(), 1u);
    Build();

    ui->veryLow->gameObject()->SendMessage("OnClick");
    // The tap only chose a level; this message stores it. The score of 30 must reach both the
    // manager and the encrypted store, and it goes with engine level 0.
    root->SendMessage("apply");
    EXPECT_EQ(QualityManager::DeviceQuality(), 30);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("DeviceQuality"), 30);
    EXPECT_NE(GuiManager::lastLabel.get(), nullptr);   // the restart banner
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(ui->applyButton->activeSelf());
    // The old model is looked for a frame later, which gives a deferred destroy time to take
    // effect. The selected entry itself must stay the same object.
    RunFrames(1);
    EXPECT_FALSE(engine::GameObject::Find("GarageCarModel"));
    EXPECT_EQ(CarInformations::Current.get(), entry);
    EXPECT_TRUE(log.Contains("on select item: id"));
    EXPECT_TRUE(TextureProjector::rt_pool.waiting().empty());
}

TEST_F(QualityPanel, TheMotionBlurSwitchNeedsAQualityAbove50AndMarksAChange) {
    // 50 is the edge: the box is hidden at 30 and at 50, and shown at 100.
    for (int quality : {30, 50, 100}) {
        Device(quality, 150);
        // Both values are cleared in each round, so the 1 and the true read below can only come
        // from the click.
        PlayerPrefsWrapper::SetInt("MobileSettingApply", 0);
        MobileSettings::SetisMotionBlur(false);
        auto* panelObject = engine::GameObject::Create("MobileSettings");
        panelObject->SetActive(false);
        auto* box = Under(panelObject, "MotionBlur")->AddComponent<UICheckboxDynamic>();
        box->target = panelObject;
        box->functionName = "OnMotionBlur";
        box->useDefault = false;
        auto* panel = panelObject->AddComponent<MobileSettings>();
        panel->motionBlur = box;
        panelObject->SetActive(true);
        RunSeconds(0.2);
        EXPECT_EQ(box->gameObject()->activeSelf(), quality > 50) << quality;
        if (quality > 50) {
            EXPECT_FALSE(box->isChecked);
            box->OnClick();
            EXPECT_TRUE(MobileSettings::isMotionBlur());
            EXPECT_EQ(PlayerPrefsWrapper::GetInt("MobileSettingApply"), 1);
        }
        engine::DestroyImmediate(panelObject);
    }
    // These panels have no boxes at all, so the handlers must cope with empty fields. Sending
    // false must mark a change and also reach the two settings read after the loop.
    for (const char* message : {"OnOnNewCameraSystem", "OnEnableBallSound"}) {
        PlayerPrefsWrapper::SetInt("MobileSettingApply", 0);
        auto* panel = engine::GameObject::Create("MobileSettings")->AddComponent<MobileSettings>();
        panel->gameObject()->SendMessage(message, false);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("MobileSettingApply"), 1) << message;
        engine::DestroyImmediate(panel->gameObject());
    }
    EXPECT_FALSE(MobileSettings::isNewCameraSystem());
    EXPECT_FALSE(MobileSettings::isBallSoundEnabled());
}

} // namespace
