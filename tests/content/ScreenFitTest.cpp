// Every screen the game registers, built in each shipped language at three window shapes: no
// drawn text leaves its box (the button it sits on, else the smallest picture under it, else
// the screen), no two pressable widgets of one screen overlap, and every drawn button shows a
// label or an icon of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "menus/SinglePlayerButton.h"
#include "support/EngineFixture.h"
#include "ui/ChangeLanguageButton.h"
#include "ui/DialogTable.h"
#include "ui/PlayerDevMenuButton.h"
#include "ui/EventListener.h"
#include "ui/ShowTutorial.h"
#include "ui/Translations.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A rectangle in the layout pixels of a screen's root.
struct FitBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    bool Overlaps(const FitBox& o, float margin) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > margin && std::min(y1, o.y1) - std::max(y0, o.y0) > margin;
    }
    bool HoldsX(const FitBox& inner, float margin) const { return inner.x0 >= x0 - margin && inner.x1 <= x1 + margin; }
    bool Holds(const FitBox& inner, float margin) const {
        return HoldsX(inner, margin) && inner.y0 >= y0 - margin && inner.y1 <= y1 + margin;
    }
    bool Holds(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    Vector2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

constexpr float kFitMargin = 2.0f;

std::string FitPath(const GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t && t->parent(); t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool FitIsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Points of go's local space into the root's local space.
FitBox FitBoxOf(const GameObject* go, const GameObject* root, Vector2 mn, Vector2 mx) {
    FitBox b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vector2 c : {mn, mx, Vector2(mn.x, mx.y), Vector2(mx.x, mn.y)}) {
        const Vector3 w = go->transform()->TransformPoint(Vector3(c.x, c.y, 0.0f));
        const Vector3 l = root->transform()->InverseTransformPoint(w);
        b.x0 = std::min(b.x0, l.x);
        b.y0 = std::min(b.y0, l.y);
        b.x1 = std::max(b.x1, l.x);
        b.y1 = std::max(b.y1, l.y);
    }
    return b;
}

FitBox FitWidgetBox(const engine::UIWidget& w, const GameObject* root) {
    Vector2 mn, mx;
    w.GetLocalRect(mn, mx);
    return FitBoxOf(w.gameObject(), root, mn, mx);
}

// The drawn glyphs of a label; false when it draws none.
bool FitInk(const engine::UILabel& label, const GameObject* root, FitBox& out) {
    const auto& verts = label.geometryVerts();
    if (verts.empty()) return false;
    Vector2 mn(1e9f, 1e9f), mx(-1e9f, -1e9f);
    for (const Vector3& v : verts) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
    }
    out = FitBoxOf(label.gameObject(), root, mn, mx);
    return out.width() > 0.5f;
}

bool FitDrawn(const engine::UIWidget& w) {
    return w.isActiveAndEnabled() && w.finalAlpha() > 0.02f && !w.geometryVerts().empty();
}

struct FitPressable {
    GameObject* go;
    FitBox box;
};

// Labels and pressables looked at since it was last cleared.
int fitLooked = 0;

// What one screen root shows wrong, a line each.
std::vector<std::string> FitFindings(GameObject* root) {
    std::vector<std::string> out;
    const auto* uiRoot = root->GetComponent<engine::UIRoot>();
    const float height = uiRoot ? static_cast<float>(uiRoot->manualHeight) : 720.0f;
    const float width = height * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const FitBox screen{-width * 0.5f, -height * 0.5f, width * 0.5f, height * 0.5f};

    std::vector<FitPressable> pressables;
    for (auto* nav : root->GetComponentsInChildren<engine::UIKeyNavigation>(false)) {
        auto* box = nav->GetComponent<engine::UIBoxCollider>();
        if (!nav->isActiveAndEnabled() || !box || !box->isActiveAndEnabled()) continue;
        const Vector2 half(box->size.x * 0.5f, box->size.y * 0.5f);
        const Vector2 c(box->center.x, box->center.y);
        const FitBox b = FitBoxOf(nav->gameObject(), root, c - half, c + half);
        if (b.area() < 1.0f || !b.Overlaps(screen, 0.0f)) continue;
        pressables.push_back({nav->gameObject(), b});
        ++fitLooked;
    }
    for (std::size_t i = 0; i < pressables.size(); ++i)
        for (std::size_t j = i + 1; j < pressables.size(); ++j) {
            const auto& a = pressables[i];
            const auto& b = pressables[j];
            if (FitIsUnder(a.go, b.go) || FitIsUnder(b.go, a.go)) continue;
            if (a.box.Overlaps(b.box, kFitMargin))
                out.push_back("pressables overlap: " + FitPath(a.go) + " and " + FitPath(b.go));
        }

    std::vector<const engine::UIWidget*> pictures;
    for (auto* w : root->GetComponentsInChildren<engine::UIWidget>(false))
        if (FitDrawn(*w) && (dynamic_cast<engine::UISprite*>(w) || dynamic_cast<engine::UITexture*>(w))) pictures.push_back(w);

    for (auto* label : root->GetComponentsInChildren<engine::UILabel>(false)) {
        FitBox ink;
        if (label->text().empty() || !FitDrawn(*label) || !FitInk(*label, root, ink) || !ink.Overlaps(screen, 0.0f)) continue;
        ++fitLooked;
        // Its box: the button it sits on, else the smallest picture under its middle drawn
        // before it, else the screen.
        FitBox box = screen;
        std::string boxName = "the screen";
        const FitPressable* owner = nullptr;
        for (const auto& p : pressables)
            if (FitIsUnder(label->gameObject(), p.go) && p.box.Holds(ink.centre()) && (!owner || FitIsUnder(p.go, owner->go)))
                owner = &p;
        if (owner) {
            box = owner->box;
            boxName = FitPath(owner->go);
        } else {
            float best = 1e12f;
            for (const auto* picture : pictures) {
                if (picture->depth() >= label->depth()) continue;
                const FitBox b = FitWidgetBox(*picture, root);
                if (!b.Holds(ink.centre()) || b.area() >= best) continue;
                best = b.area();
                box = b;
                boxName = FitPath(picture->gameObject());
            }
        }
        // Nor does it run into a pressable it is not on (a caption beside its slider, a title
        // over a row of swatches); a mark wholly on a button is on it.
        for (const auto& p : pressables)
            if (!FitIsUnder(p.go, label->gameObject()) && &p != owner && ink.Overlaps(p.box, kFitMargin) && !p.box.Holds(ink, kFitMargin))
                out.push_back("text runs into a pressable: " + FitPath(label->gameObject()) + " \"" + label->text() + "\" over " +
                              FitPath(p.go));
        // On a button the text keeps within it both ways; elsewhere only its width counts.
        if (owner ? !box.Holds(ink, kFitMargin) : !box.HoldsX(ink, kFitMargin)) {
            std::ostringstream line;
            line << "text leaves its box: " << FitPath(label->gameObject()) << " \"" << label->text() << "\" spans "
                 << ink.x0 << ".." << ink.x1 << ", " << boxName << " " << box.x0 << ".." << box.x1;
            out.push_back(line.str());
        }
    }

    for (const auto& p : pressables) {
        const engine::UIWidget* background = nullptr;
        for (auto* w : p.go->GetComponentsInChildren<engine::UIWidget>(false)) {
            if (!FitDrawn(*w) || dynamic_cast<engine::UILabel*>(w)) continue;
            if (!background || FitWidgetBox(*w, root).area() > FitWidgetBox(*background, root).area()) background = w;
        }
        // Nothing of its own drawn (a click area over other pictures), or a text field.
        if (!background || p.go->GetComponent<engine::UIInput>()) continue;
        // A picture for a face (a car's icon) is the button's icon.
        if (dynamic_cast<const engine::UITexture*>(background)) continue;
        bool text = false, centredIcon = false, sideIcon = false;
        for (auto* w : p.go->GetComponentsInChildren<engine::UIWidget>(false)) {
            if (w == background || !FitDrawn(*w)) continue;
            // Pressables inside this one speak for themselves.
            bool nested = false;
            for (const auto& q : pressables)
                if (q.go != p.go && FitIsUnder(w->gameObject(), q.go) && FitIsUnder(q.go, p.go)) nested = true;
            if (nested) continue;
            FitBox b;
            auto* label = dynamic_cast<const engine::UILabel*>(w);
            if (label) {
                if (!FitInk(*label, root, b)) continue;
                // An icon font glyph is an icon; anything else is a label.
                if (label->fixArabic() || label->text().size() > 3 || static_cast<unsigned char>(label->text()[0]) < 0xE0) {
                    text = true;
                    continue;
                }
            } else {
                b = FitWidgetBox(*w, root);
            }
            const bool centred = std::abs(b.centre().x - p.box.centre().x) <= p.box.width() * 0.2f;
            (centred ? centredIcon : sideIcon) = true;
        }
        if (!text && !centredIcon)
            out.push_back(std::string(sideIcon ? "button with an icon beside an empty label: " : "button without label or icon: ") +
                          FitPath(p.go));
    }
    return out;
}

struct FitScreen {
    std::string name;
    std::function<void()> build;
    // Objects shown once it is built (a menu its screen opens on request), by path ends.
    std::vector<std::string> show = {};
    // Findings known and left to the screen's own work, by a part of the finding's text.
    std::vector<std::string> known = {};
    // Game seconds it is left to settle before it is looked at (beyond a few frames).
    double settle = 0.0;
};

// The garage's bottom row puts the soccer entry's track chooser on the soccer entry's corner.
const std::string kFitSoccerRowOverlap = "Content/Entries/SoccerPlayButton and Content/Entries/SoccerTracksButton";
// The race HUD's pause menu: its buttons are 34 high, and the Arabic "resume" (its alef's
// hamza above the line) stands out of the top of its button even set at the height floor.
const std::string kFitPauseResumeArabic = "Resume Button/Label \"\xd8\xa7\xd8\xb3\xd8\xaa\xd8\xa6\xd9\x86\xd8\xa7\xd9\x81\"";

// A template of a screen; one without an interface root of its own (a page a screen shows)
// is put on one.
void FitTemplate(const std::string& name) {
    GameObject* t = engine::Resources::LoadTemplate(name);
    if (!t) {
        ADD_FAILURE() << "no template " << name;
        return;
    }
    GameObject* copy = engine::Instantiate(t);
    if (!copy->GetComponent<engine::UIRoot>()) copy->transform()->SetParent(content::theme::UiRoot("FitHost")->transform(), false);
    copy->SetActive(true);
}

void FitScene(const std::string& name) { engine::SceneManager::LoadScene(name); }

// Shows the live object of that name whose path ends with path (and its parents).
void FitShow(const std::string& path) {
    for (auto* t : engine::FindObjectsOfType<engine::Transform>(true)) {
        const std::string full = FitPath(t->gameObject());
        if (full.size() < path.size() || full.compare(full.size() - path.size(), path.size(), path) != 0) continue;
        if (full.size() > path.size() && full[full.size() - path.size() - 1] != '/') continue;
        for (engine::Transform* p = t; p; p = p->parent()) p->gameObject()->SetActive(true);
        return;
    }
    ADD_FAILURE() << "no object " << path;
}

// Screens that draw nothing of their own are left out: the single-player screen (a holder of
// the mode and track pages), the competition board (the leaderboards' data), the soccer
// arena's info page and the reward claim (placeholders with a bare title).
std::vector<FitScreen> FitScreens() {
    std::vector<FitScreen> screens = {
        {"garage", [] { FitScene("MainmenuGarage"); }, {}, {kFitSoccerRowOverlap}},
        {"garage tutorial", [] { FitScene("MainmenuGarage"); }, {}, {kFitSoccerRowOverlap}, 4.0},
        {"garage customise", [] { FitScene("MainmenuGarage"); }, {"ProjectorNGUI"}, {kFitSoccerRowOverlap}},
        {"garage primary paint", [] { FitScene("MainmenuGarage"); }, {"PrimaryPaint"}, {kFitSoccerRowOverlap}},
        {"garage secondary paint", [] { FitScene("MainmenuGarage"); }, {"SecondaryPaint"}, {kFitSoccerRowOverlap}},
        {"test track hud", [] { FitScene("TestTrack"); }},
        {"test track pause", [] { FitScene("TestTrack"); }, {"Anchor - Pause Menu/Solo", "Anchor - Pause Menu/PAUSED"}, {kFitPauseResumeArabic}},
        {"test track trial end", [] { FitScene("TestTrack"); }, {"GameOver", "Continue"}},
        {"soccer arena hud", [] { FitScene("SoccerDrift"); }},
        {"soccer arena pause", [] { FitScene("SoccerDrift"); }, {"Anchor - Pause Menu/Solo", "Anchor - Pause Menu/PAUSED"}, {kFitPauseResumeArabic}},
        {"soccer arena game over", [] { FitScene("SoccerDrift"); }, {"ScoreCard/Panel"}},
        {"mode page", [] { FitTemplate(SinglePlayerButton::kModePage); }},
        {"track page", [] { FitTemplate(SinglePlayerButton::kTrackPage); }},
        {"settings", [] { FitTemplate("Settings"); }},
        {"settings in game", [] { FitTemplate("Settings_ingame"); }},
        {"drift king board", [] { FitTemplate("DriftKingBoard"); }},
        {"friend's profile", [] { FitTemplate("FriendsViewProfile"); }},
        {"replays", [] { FitTemplate("MatchHistoryGUI"); }},
        {"about", [] { FitTemplate("AboutPage"); }},
        {"credits", [] { FitTemplate(PlayerDevMenuButton::kScreen); }},
        {"language chooser", [] { FitTemplate(ChangeLanguageButton::kChooser); }},
    };
    for (const char* popup : {"BuyNos", "BuyCoin", "BuyGem", "BuyCurrency", "BuySmoke", "BuyAvatar", "MyCars", "Garages",
                              "RewardCarInfo", "CorvanneInfo", "AirplaneInfo", "SoccerInfo"})
        screens.push_back({std::string("garage popup ") + popup, [name = std::string(popup)] { FitTemplate(name); }});
    std::set<std::string> dialogs;
    for (const DialogRow& row : DialogTable())
        if (!row.resource.empty() && dialogs.insert(row.resource).second)
            screens.push_back({"dialog " + row.resource, [name = row.resource] { FitTemplate(name); }});
    return screens;
}

class ScreenFitTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterAll();
        engine::Resources::RegisterAsset("Translations", nullptr);
        Translations::ResetForTests();
    }
    void TearDown() override {
        Translations::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(ScreenFitTest, EveryScreenFitsInEveryLanguageAndShape) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}, {1680, 720}};
    const std::pair<LanguageCode, const char*> languages[] = {{LanguageCode::EN, "EN"}, {LanguageCode::AR, "AR"}, {LanguageCode::ES, "ES"}};
    const std::vector<FitScreen> screens = FitScreens();
    std::vector<std::string> failures, excused;
    for (const auto& [w, h] : sizes)
        for (const auto& [language, code] : languages)
            for (const FitScreen& screen : screens) {
                engine::SceneManager::LoadScene("EmptyScene");
                RunFrames(2);
                engine::Screen::SetSize(w, h);
                Translations::SetCurrentLanguage(language);
                screen.build();
                RunFrames(20);
                if (screen.settle > 0.0) RunSeconds(screen.settle);
                for (const std::string& path : screen.show) FitShow(path);
                RunFrames(4);
                const std::string where = screen.name + " " + code + " " + std::to_string(w) + "x" + std::to_string(h) + ": ";
                fitLooked = 0;
                for (auto* root : engine::FindObjectsOfType<engine::UIRoot>())
                    for (const std::string& finding : FitFindings(root->gameObject())) {
                        const bool known = std::any_of(screen.known.begin(), screen.known.end(), [&](const std::string& part) {
                            return finding.find(part) != std::string::npos;
                        });
                        (known ? excused : failures).push_back(where + finding);
                    }
                if (fitLooked == 0) failures.push_back(where + "nothing of the screen is on screen");
            }
    for (const std::string& line : excused) std::cout << "known: " << line << "\n";
    for (const std::string& line : failures) std::cout << "finding: " << line << "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " findings, the first:\n" << [&] {
        std::string s;
        for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 60); ++i) s += failures[i] + "\n";
        return s;
    }();
}

// The tutorial's pages turn under its keys: each turn brings the next page, with a picture
// and a text of its own, to the middle of the screen.
TEST_F(ScreenFitTest, TheGarageTutorialShowsEachPageInTurn) {
    engine::Screen::SetSize(1280, 720);
    engine::SceneManager::LoadScene("MainmenuGarage");
    RunSeconds(4.0);
    auto* tutorial = engine::FindObjectOfType<ShowTutorial>();
    ASSERT_TRUE(tutorial && ShowTutorial::IsVisible);
    GameObject* root = tutorial->gameObject();
    std::set<std::string> captions, pictures;
    for (std::size_t i = 0; i < tutorial->Pages.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            engine::Input::SetKey(engine::KeyCode::D, true);
            RunFrames(1);
            engine::Input::SetKey(engine::KeyCode::D, false);
            RunSeconds(1.0);
        }
        // The page in the middle of the screen.
        GameObject* shown = nullptr;
        for (const auto& page : tutorial->Pages) {
            const Vector3 at = root->transform()->InverseTransformPoint(page->transform()->position());
            if (std::abs(at.x) < 20.0f) shown = page->gameObject();
        }
        ASSERT_EQ(shown, tutorial->Pages[i]->gameObject());
        auto* caption = shown->transform()->Find("Caption")->gameObject()->GetComponent<engine::UILabel>();
        auto* picture = shown->transform()->Find("Picture")->gameObject()->GetComponent<engine::UILabel>();
        EXPECT_FALSE(caption->text().empty());
        captions.insert(caption->text());
        pictures.insert(picture->text());
    }
    EXPECT_EQ(captions.size(), tutorial->Pages.size());
    EXPECT_EQ(pictures.size(), tutorial->Pages.size());
}

} // namespace
