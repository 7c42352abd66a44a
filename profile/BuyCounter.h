#pragma once
// The garage's coin, gem and NOS counter buttons: each shows its badge in place of a count.
// Without a badge object the counter shows nothing.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BuyCounter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> nosObj;   // the count, kept hidden
    engine::Ref<engine::GameObject> badge;    // shown in its place

    // The badge on, the count off.
    void UpdateLabel();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override { UpdateLabel(); }
};

// Each kind keeps its live instances in creation order.
template <class Kind>
class BuyCounterOf : public BuyCounter {
public:
    static const std::vector<Kind*>& all() { return List(); }

protected:
    void OnCreate() override { List().push_back(static_cast<Kind*>(this)); }
    void OnDestroyed() override { std::erase(List(), static_cast<Kind*>(this)); }

private:
    static std::vector<Kind*>& List() {
        static std::vector<Kind*> list;
        return list;
    }
};

class BuyCoin : public BuyCounterOf<BuyCoin> {};
class BuyGem : public BuyCounterOf<BuyGem> {};
class BuyNos : public BuyCounterOf<BuyNos> {};
