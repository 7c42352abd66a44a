#pragma once
// Marked texts already known (resource "MarkedTextList", JSON: "AssetName" and "Items"),
// so a text goes to a language model once per prompt; texts marked at run time are added
// in memory. A missing resource is an empty list.
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Routine.h"
#include "inhouse/MarkingRequest.h"

namespace QVStandardExt {

class MarkedTextList : public engine::Asset {
public:
    struct MarkedArabicItem {
        std::string Text;
        std::string Prompt;
        std::string MarkedText;
        std::optional<std::string> LastGenText;   // none until a regeneration sets it
        std::string FixedText;                    // a short display form of Text

        static constexpr std::size_t kFixedUnits = 60;
        // Trimmed, "\n" removed, cut to 60 UTF-16 units behind "..." when longer, shaped.
        void AssignFixedText();
    };

    static constexpr const char* kResourceName = "MarkedTextList";

    std::string AssetName;
    std::vector<MarkedArabicItem> Items;

    static MarkedTextList* Instance();
    static void ReadJson(const std::string& text, MarkedTextList& list);

    // A routine for the caller to run: the known marking, else the model's (then remembered).
    static engine::Routine GetMarked(std::string txt, std::string prompt, MarkedTextCallback getText);
    MarkedArabicItem& AddText(const std::string& txt, const std::string& markedTxt, const std::string& prompt);
    static std::optional<std::string> GetLastGenText(const std::string& txt, const std::string& prompt);
    static void SetLastGenText(const std::string& txt, const std::string& prompt, const std::string& markedTxt);

    // The first entry for the text and prompt, or null.
    MarkedArabicItem* Find(const std::string& txt, const std::string& prompt);

    static void ResetForTests();
};

} // namespace QVStandardExt
