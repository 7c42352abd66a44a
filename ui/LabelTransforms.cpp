/*
 * Registers the ToArabic and ToHindi converters through static UILabel setters, so no label has to
 * exist yet.
 */
#include "ui/LabelTransforms.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/ui/UILabel.h"

void InstallLabelTransforms() {
    engine::UILabel::SetArabicTransform([](const std::string& t) { return QVStandardExt::UTILES::ToArabic(t); });
    engine::UILabel::SetHindiTransform([](const std::string& t) { return QVStandardExt::UTILES::ToHindi(t); });
}
