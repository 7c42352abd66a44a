#include "engine/ui/UIDrawOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {
namespace {

// Widgets drawn together: a root's panel, placed by the two objects' places in the hierarchy.
struct DrawGroup {
    Transform* root = nullptr;
    Transform* panel = nullptr;
    std::size_t rootPath = 0, rootLength = 0, panelPath = 0, panelLength = 0;   // into State::paths
    int rank = 0;
};

struct DrawItem {
    UIWidget* widget = nullptr;
    int group = 0;
};

struct State {
    std::vector<Camera*> cameras;               // enabled, by drawing order
    std::vector<Transform*> uiRoots;
    std::vector<DrawGroup> groups;
    std::vector<std::uint64_t> paths;           // each a run from the top of a hierarchy down
    std::vector<int> order;
    std::vector<DrawItem> items;
};

State& S() {
    static State s;
    return s;
}

bool Sees(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) != 0;
}

Transform* RootAmong(Transform* t, const std::vector<Transform*>& uiRoots) {
    Transform* top = t;
    for (Transform* p = t; p; p = p->parent()) {
        if (std::find(uiRoots.begin(), uiRoots.end(), p) != uiRoots.end()) return p;
        top = p;
    }
    return top;
}

void CollectUiRoots(std::vector<Transform*>& out) {
    out.clear();
    for (UIRoot* r : UIRoot::list())
        if (r->transform()) out.push_back(r->transform());
}

// Appends t's place in its hierarchy: its top object's age (tops cannot be reordered, so age is
// their order), then the sibling index at each step down.
std::size_t AppendPath(Transform* t, std::vector<std::uint64_t>& paths) {
    const std::size_t start = paths.size();
    Transform* p = t;
    for (; p->parent(); p = p->parent()) paths.push_back(static_cast<std::uint64_t>(p->GetSiblingIndex()));
    paths.push_back(p->gameObject()->GetInstanceID());
    std::reverse(paths.begin() + static_cast<std::ptrdiff_t>(start), paths.end());
    return paths.size() - start;
}

bool PathLess(const std::vector<std::uint64_t>& paths, std::size_t a, std::size_t na, std::size_t b, std::size_t nb) {
    return std::lexicographical_compare(paths.begin() + static_cast<std::ptrdiff_t>(a),
                                        paths.begin() + static_cast<std::ptrdiff_t>(a + na),
                                        paths.begin() + static_cast<std::ptrdiff_t>(b),
                                        paths.begin() + static_cast<std::ptrdiff_t>(b + nb));
}

// Whether a camera inside root sees layer; cameras switched off count: their root is theirs to draw.
bool RootHasCamera(Transform* root, int layer, const std::vector<Transform*>& uiRoots) {
    for (Camera* c : Camera::Registry())
        if (Sees(*c, layer) && c->transform() && RootAmong(c->transform(), uiRoots) == root) return true;
    return false;
}

// The camera that draws the widgets of layer no root's own camera sees.
Camera* HostFor(int layer, const std::vector<Camera*>& cameras) {
    for (Camera* c : cameras)
        if (Sees(*c, layer) && !c->targetTexture && c->gameObject()->GetComponent<UICamera>()) return c;
    for (Camera* c : cameras)
        if (Sees(*c, layer)) return c;
    return nullptr;
}

int GroupOf(State& s, Transform* root, Transform* panel) {
    for (std::size_t i = s.groups.size(); i-- > 0;)
        if (s.groups[i].root == root && s.groups[i].panel == panel) return static_cast<int>(i);
    DrawGroup g;
    g.root = root;
    g.panel = panel;
    g.rootPath = s.paths.size();
    g.rootLength = AppendPath(root, s.paths);
    g.panelPath = s.paths.size();
    g.panelLength = AppendPath(panel, s.paths);
    s.groups.push_back(g);
    return static_cast<int>(s.groups.size() - 1);
}

void RankGroups(State& s) {
    s.order.resize(s.groups.size());
    for (std::size_t i = 0; i < s.order.size(); ++i) s.order[i] = static_cast<int>(i);
    std::sort(s.order.begin(), s.order.end(), [&s](int a, int b) {
        const DrawGroup& x = s.groups[static_cast<std::size_t>(a)];
        const DrawGroup& y = s.groups[static_cast<std::size_t>(b)];
        if (x.root != y.root) return PathLess(s.paths, x.rootPath, x.rootLength, y.rootPath, y.rootLength);
        return PathLess(s.paths, x.panelPath, x.panelLength, y.panelPath, y.panelLength);
    });
    for (std::size_t i = 0; i < s.order.size(); ++i) s.groups[static_cast<std::size_t>(s.order[i])].rank = static_cast<int>(i);
}

} // namespace

void UIDrawOrder::Collect(Camera& camera, std::vector<UIWidget*>& out) {
    out.clear();
    State& s = S();
    CollectUiRoots(s.uiRoots);
    Camera::CollectAllCameras(s.cameras);
    s.groups.clear();
    s.paths.clear();
    s.items.clear();
    Transform* own = camera.transform() ? RootAmong(camera.transform(), s.uiRoots) : nullptr;
    // Per layer: 0 not yet known, 1 drawn here when its root has no camera of its own, 2 not.
    std::array<std::uint8_t, 32> hosted{};
    Transform* lastRoot = nullptr;
    bool lastDrawn = false;
    int lastLayer = -1;
    for (UIWidget* w : UIWidget::All()) {
        const int layer = w->gameObject()->layer();
        if (!w->isActiveAndEnabled() || !Sees(camera, layer)) continue;
        if (w->geometryVerts().empty() || w->finalAlpha() <= 0.001f) continue;
        Transform* root = RootAmong(w->transform(), s.uiRoots);
        // Neighbouring widgets mostly share root and layer: spare the camera walk.
        if (root != lastRoot || layer != lastLayer) {
            lastRoot = root;
            lastLayer = layer;
            if (root == own) {
                lastDrawn = true;
            } else {
                std::uint8_t& h = hosted[static_cast<std::size_t>(layer)];
                if (h == 0) h = HostFor(layer, s.cameras) == &camera ? 1 : 2;
                lastDrawn = h == 1 && !RootHasCamera(root, layer, s.uiRoots);
            }
        }
        if (!lastDrawn) continue;
        UIPanel* panel = w->panel();
        Transform* panelAt = panel && panel->transform() ? panel->transform() : root;
        s.items.push_back({w, GroupOf(s, root, panelAt)});
    }
    RankGroups(s);
    // Registration order is unique, so this order is total and needs no stable sort's buffer.
    std::sort(s.items.begin(), s.items.end(), [&s](const DrawItem& a, const DrawItem& b) {
        const int ra = s.groups[static_cast<std::size_t>(a.group)].rank, rb = s.groups[static_cast<std::size_t>(b.group)].rank;
        if (ra != rb) return ra < rb;
        if (a.widget->depth() != b.widget->depth()) return a.widget->depth() < b.widget->depth();
        return a.widget->registrationOrder() < b.widget->registrationOrder();
    });
    out.reserve(s.items.size());
    for (const DrawItem& item : s.items) out.push_back(item.widget);
}

} // namespace engine
