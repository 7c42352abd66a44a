#pragma once
// The snapping carousel of every chooser: keeps one item of a row selected, glides the row
// (grid mode) or the camera (camera mode) to it and tells the items by named messages.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class SpringPosition;
class UIDraggableCamera;
class UIGrid;
} // namespace engine

class UIGridSelected : public engine::Behaviour {
public:
    enum class SortType { none = 0, x = 1, y = 2, z = 3, name = 4 };
    // Scroll axis of carousels and drag direction of the drag-forwarding components.
    enum class Alighnment { Horizental = 0, Vertical = 1, Both = 2 };

    UIGridSelected();

    SortType sortType = SortType::none;
    std::vector<engine::Ref<engine::Transform>> SortedChilds;
    engine::Vector3 selectedScale = engine::Vector3::one();
    engine::Vector3 resetScale = engine::Vector3::one();
    Alighnment alighn = Alighnment::Horizental;
    std::string name;                  // prefix of the "_selected" preference
    float scrollStrength = 8.0f;
    std::vector<engine::Ref<engine::GameObject>> forwardOnSelect;   // told "OnSelectItem"(GameObject*)
    engine::Ref<engine::GameObject> oldSelected;
    engine::Ref<engine::GameObject> selected;
    bool freez = false;
    bool unfreezOnEnable = false;
    bool readSelected = true;
    bool saveSelected = false;
    int firstTimeSelected = 0;
    bool fixScrollGap = false;
    bool enableSelectedScale = false;
    engine::Ref<engine::Camera> _camera;
    bool doScroll = false;
    engine::Ref<engine::UIGrid> uigrid;
    engine::Ref<engine::UIDraggableCamera> draggableCam;
    engine::Ref<engine::GameObject> nodesParent;
    engine::Ref<engine::SpringPosition> spring;
    engine::Vector3 temp;
    bool inited = false;
    bool reposition = false;           // raised and cleared by item components
    float calculateBoundsElapsed = 1.0f;

    engine::GameObject* Selected() const { return selected.get(); }
    void SetSelected(engine::GameObject* value);
    void ForceSelected(engine::GameObject* obj);
    void SelectNearest();
    void CalculatedSorted();
    int GetSelectedIndex(const engine::GameObject* obj) const;
    void GoNext(bool wrap);
    void GoBack(bool wrap);
    void Clear();
    void OnUserDataChanged();
    engine::Camera* camera();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void StartUp();
    engine::Transform* ItemsParent() const;
    engine::GameObject* ItemAt(int index) const;
    engine::GameObject* getNearest() const;
    void sort();
    void SelectStep();
    void UnselectStep();
    void DoScrollToSelected();
    void FixGapStep();
    void TargetSpring();
    std::string PrefKey() const { return name + "_selected"; }
    // The stored index (default firstTimeSelected) when it is one of the list's, else -1.
    int StoredIndex() const;
};
