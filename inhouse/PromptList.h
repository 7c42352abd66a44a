#pragma once
// The named prompts for text marking (resource "PromptList", JSON: "AssetName" and "Items",
// each item's keys its field names). A missing resource leaves Instance null.
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace QVStandardExt {

class PromptList : public engine::Asset {
public:
    struct PromptItem {
        std::string Name;
        std::string System;   // the model's system text
        std::string User;     // put before the input, followed by a line break
        float SoundStability = 0.5f;
        float SoundSimilarity = 0.75f;
        float SoundStyle = 0.0f;
        float SoundSpeed = 1.0f;
        bool UseSpeakerBoost = true;

        bool HasMarking() const { return !System.empty() || !User.empty(); }
    };

    static constexpr const char* kResourceName = "PromptList";

    std::string AssetName;
    std::vector<PromptItem> Items;

    static PromptList* Instance();
    // Reads the asset's JSON; an item or field of the wrong kind is skipped and logged.
    static void ReadJson(const std::string& text, PromptList& list);

    // Null for an empty name; else the first item of that name, or null.
    const PromptItem* GetItem(const std::string& name) const;
    // The first item of that name (an empty name included), or -1.
    int GetIndex(const std::string& name) const;
    std::vector<std::string> GetItemsNames() const;
    static bool HasMarking(const std::string& prompt);

    static void ResetForTests();
};

} // namespace QVStandardExt
