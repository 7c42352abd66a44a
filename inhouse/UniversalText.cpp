/*
 * Turns the stored text into a string that a plain left-to-right mesh builder can draw.
 * OnPopulateMesh puts the cased text in place if a case is set, and DoPopulateMesh then picks a
 * path: Arabic text goes through RebuildArabic and its cached result, other text under the Hindi
 * language through HindiFixer, and the rest to the base class. Arabic is recognised by the text
 * itself, Hindi by the current language.
 */
#include "inhouse/UniversalText.h"

#include <vector>

#include "core/QVStandardExtUtiles.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/TextGenerator.h"
#include "inhouse/Localization.h"
#include "inhouse/TextCase.h"

namespace QVStandardExt::Arabize {
namespace {

constexpr char32_t kSignI = 0x093F;
constexpr char32_t kNukta = 0x093C;

// Pieces of text between single spaces (empty pieces kept).
std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        pieces.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) return pieces;
        start = space + 1;
    }
}

// Undoes SplitAtSpaces exactly, because an empty piece still gets its separating space.
std::string Join(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += ' ';
        out += pieces[i];
    }
    return out;
}

} // namespace

std::string UniversalText::HindiFixer(const std::string& text) {
    std::vector<std::string> words = SplitAtSpaces(text);
    std::vector<char32_t> cps;
    for (std::string& word : words) {
        // A search on the raw bytes spares words without the sign the decoding and encoding.
        if (word.find("\xE0\xA4\xBF") == std::string::npos) continue;   // U+093F
        cps.clear();
        engine::DecodeUtf8(word, cps);
        // Starts at 1 because a sign at the start of a word has nothing to move in front of.
        for (std::size_t i = 1; i < cps.size(); ++i) {
            if (cps[i] != kSignI) continue;
            std::swap(cps[i], cps[i - 1]);
            // After the first swap cps[i] holds what stood before the sign. If that is a nukta,
            // the sign must also pass the consonant it belongs to: consonant, nukta, sign becomes
            // consonant, sign, nukta and then sign, consonant, nukta.
            if (cps[i] == kNukta && i >= 2) std::swap(cps[i - 1], cps[i - 2]);
        }
        word.clear();
        for (char32_t c : cps) engine::AppendUtf8(c, word);
    }
    return Join(words);
}

std::string UniversalText::ToSentenceCase_(const std::string& s) const { return TextCase::ToSentenceCase(s); }

std::string UniversalText::CasedText() const {
    switch (charCase) {
    case CharCase::lower: return TextCase::ToLower(text);
    case CharCase::upper: return TextCase::ToUpper(text);
    case CharCase::titleCase: return TextCase::ToTitleCase(text);
    case CharCase::sentenceCase: return ToSentenceCase_(text);
    default: return text;
    }
}

void UniversalText::OnPopulateMesh(engine::CanvasMesh& mesh) {
    if (charCase == CharCase::normal) {
        DoPopulateMesh(mesh);
        return;
    }
    // The mesh shows the cased text; the stored text keeps its own.
    std::string stored = CasedText();
    // The populating code reads the text member, so the cased string has to sit there during the
    // call. The Arabic cache is therefore compared with the cased text too.
    std::swap(stored, text);
    DoPopulateMesh(mesh);
    std::swap(stored, text);
}

void UniversalText::DoPopulateMesh(engine::CanvasMesh& mesh) {
    if (!font) {
        mesh.Clear();
        return;
    }
    if (UTILES::IsArabic(text)) {
        const engine::RectTransform* rt = rectTransform();
        const engine::Vector2 size = rt ? rt->rect().size() : engine::Vector2();
        // The size counts as well as the text because it decides where the lines break.
        if (text != _lastText || !(size == lastSize)) RebuildArabic(size);
        FillMeshFrom(arabicStr, mesh);
        return;
    }
    if (Localize::Localization::Instance()->CurrentLanguage() == Localize::LanguageCode::HI) {
        FillMeshFrom(HindiFixer(text), mesh);
        return;
    }
    CanvasText::OnPopulateMesh(mesh);
}

void UniversalText::RebuildArabic(engine::Vector2 size) {
    std::vector<std::string> pieces = SplitAtSpaces(text);
    // Shaping comes before the line breaking, so that the generator measures the letter forms that
    // will be drawn.
    for (std::string& piece : pieces) piece = UTILES::ToArabic(piece);
    const std::string shaped = Join(pieces);
    engine::TextGenerator& generator = cachedTextGenerator();
    generator.Populate(shaped, GetGenerationSettings(size));
    const std::vector<char32_t>& cps = generator.codePoints();
    const std::vector<engine::UILineInfo>& lines = generator.lines();
    arabicStr.clear();
    std::string line;
    // Runs from the last line to the first and puts each in front of the result, so the lines keep
    // their order: C, then B C, then A B C. Only the words within a line are reversed.
    for (std::size_t k = lines.size(); k-- > 0;) {
        const std::size_t begin = static_cast<std::size_t>(lines[k].startCharIdx);
        // A line ends where the next one starts, and the last one at the end of the text.
        const std::size_t end = k + 1 < lines.size() ? static_cast<std::size_t>(lines[k + 1].startCharIdx) : cps.size();
        line.clear();
        for (std::size_t i = begin; i < end && i < cps.size(); ++i) engine::AppendUtf8(cps[i], line);
        std::string flipped = UTILES::FlipWords(line);
        arabicStr = arabicStr.empty() ? std::move(flipped) : flipped + "\n" + arabicStr;
    }
    _lastText = text;
    lastSize = size;
}

} // namespace QVStandardExt::Arabize
