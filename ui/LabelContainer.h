#pragma once
// One language's entry of a per-language label layout: placement and look.
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "ui/LabelInfo.h"
#include "ui/LanguageCode.h"

struct LabelContainer {
    std::string language;   // the code's name; informative only
    LanguageCode languageCode = LanguageCode::N;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    LabelInfo labelInfo;
};
