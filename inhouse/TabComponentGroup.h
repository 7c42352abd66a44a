#pragma once
// The tab pattern over any component type T: an index and the direct children that carry
// a T; subclasses decide what a change of index does.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasEvents.h"

namespace QVStandardExt::HUD {

template <class T>
class TabComponentGroup : public engine::Behaviour, public engine::RectSizeHandler {
public:
    int index = -1;
    std::vector<engine::Ref<T>> m_Children;

    int Index() const { return index; }
    void SetIndex(int value) {
        if (value == index) return;
        index = value;
        IndexChanged();
    }
    void GetAllChildren() {
        m_Children.clear();
        for (engine::Transform* child : transform()->children())
            if (T* c = child->template GetComponent<T>()) m_Children.emplace_back(c);
    }
    void InitPages() {
        UpdatePagesState();
        IndexChanged();
    }

    void OnTransformChildrenChanged() override { GetAllChildren(); }
    void OnRectSizeChanged() override { GetAllChildren(); }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(m_Children); }

protected:
    virtual void UpdatePagesState() = 0;
    virtual void IndexChanged() = 0;
    void OnStart() override { InitPages(); }
};

} // namespace QVStandardExt::HUD
