/*
 * Objects are only switched on and off, not destroyed, so setQuality can be called again after the
 * score changes.
 */
#pragma once
// Keeps only the highest reached of several ranked object sets active.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SetQuality2 : public engine::Behaviour {
public:
    struct QualityRange {
        std::vector<engine::Ref<engine::GameObject>> Objects;
        int Quality = 0;
    };
    // Must be sorted by ascending Quality, because the search starts at the end and stops at the
    // first match.
    std::vector<QualityRange> Ranges;

    void setQuality();
    static void enableObjects(const QualityRange& range);
    static void disableObjects(const QualityRange& range);
    void disableAllExcept(const QualityRange& range);

protected:
    void OnStart() override { setQuality(); }
};
