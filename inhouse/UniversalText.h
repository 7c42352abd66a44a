#pragma once
// A canvas text that shows Arabic and Hindi with a renderer that knows neither: Arabic
// words are shaped, the text is broken into lines here and each line's words reversed so
// it reads right to left (cached until the text or the rect size changes); under Hindi the
// vowel sign I moves in front of its consonant. It can show its text in a letter case
// without changing the stored text.
#include <string>

#include "engine/Vector2.h"
#include "engine/canvas/CanvasText.h"

namespace QVStandardExt::Arabize {

class UniversalText : public engine::CanvasText {
public:
    enum class CharCase { normal = 0, lower = 1, upper = 2, titleCase = 3, sentenceCase = 4 };

    CharCase charCase = CharCase::normal;
    std::string _lastText;
    std::string arabicStr;
    engine::Vector2 lastSize;
    engine::UIVertex m_TempVerts[4];

    const std::string& ArabicFixedStr() const { return arabicStr; }
    void DoPopulateMesh(engine::CanvasMesh& mesh);
    static std::string HindiFixer(const std::string& text);
    std::string ToSentenceCase_(const std::string& text) const;
    // The text in charCase.
    std::string CasedText() const;

protected:
    void OnPopulateMesh(engine::CanvasMesh& mesh) override;

private:
    void RebuildArabic(engine::Vector2 size);
};

} // namespace QVStandardExt::Arabize
