/*
 * Filters the object's direct children by the stored difficulty: those listed under the matching
 * level stay, the rest are destroyed.
 */
#include "menus/DifficultyDetector.h"

#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

int DifficultyDetector::LevelIndex(const std::string& difficulty) {
    if (difficulty == "Medium") return 1;
    if (difficulty == "Hard") return 2;
    return 0;
}

void DifficultyDetector::OnStart() {
    const int index = LevelIndex(PlayerPrefsWrapper::GetString("gameDifficulty", ""));
    std::vector<engine::Transform*> keep;
    // Without an entry for the level, keep stays empty and every child is dropped.
    if (index < static_cast<int>(Levels.size()))
        for (const auto& car : Levels[static_cast<std::size_t>(index)].cars) keep.push_back(car.get());
    std::vector<engine::GameObject*> drop;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* child = transform()->GetChild(i);
        if (!QVStandardExt::UTILES::Find(keep, child)) drop.push_back(child->gameObject());
    }
    // Children are gathered first and destroyed afterwards, so that removals cannot disturb the
    // walk by index.
    for (auto* object : drop) engine::Destroy(object);
}

void DifficultyDetector::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& level : Levels)
        for (auto& car : level.cars) map.Remap(car);
}
