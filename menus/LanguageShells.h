#pragma once
// Small members of the language family that scenes carry: three empty components and the
// marker listing an object's voiced languages.
#include <vector>

#include "engine/Behaviour.h"
#include "ui/LanguageCode.h"

class DetectLanguageOnStart : public engine::Behaviour {
public:
    void OnStart() override {}
};

class LanguageSetter : public engine::Behaviour {
public:
    void OnStart() override {}
};

class LanguageInformation : public engine::Behaviour {};

class AudioLocalization : public engine::Behaviour {
public:
    std::vector<LanguageCode> languageCode;
};
