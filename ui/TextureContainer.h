#pragma once
// One language's placement and picture of a per-language picture.
#include <string>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "ui/LanguageCode.h"
#include "ui/UITextureDynamic.h"

struct TextureContainer {
    std::string language;   // the code's name
    LanguageCode languageCode = LanguageCode::N;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    std::string file;
    UITextureDynamic::Pivot pivot = UITextureDynamic::Pivot::Center;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};
