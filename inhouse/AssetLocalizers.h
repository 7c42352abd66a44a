#pragma once
// Localizers that swap whole things by language: GameObjectLocalizer shows only the listed
// objects of the language, TextureLocalizer loads a material texture from
// "textures/<English language name>/<textureName>", UIImageLocalizer shows the sprite whose
// name is the translation of its key. Each applies the current language when activated
// and every announced one while active.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "inhouse/InhouseLanguageCode.h"

namespace engine {
class CanvasImage;
class MeshRenderer;
}

namespace QVStandardExt::Localize {

class GameObjectLocalizer : public engine::Behaviour {
public:
    struct GameObjectLocalization {
        engine::Ref<engine::GameObject> obj;
        LanguageCode language = LanguageCode::EN;
    };
    std::vector<GameObjectLocalization> list;

    void Apply(LanguageCode code);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }

private:
    engine::EventToken preChanged_;
};

class TextureLocalizer : public engine::Behaviour {
public:
    std::string textureName;
    std::string material;
    std::string textureKey = "_MainTex";
    engine::Ref<engine::MeshRenderer> meshRenderer_;
    bool inited = false;

    void Apply(LanguageCode code);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }

private:
    engine::EventToken preChanged_;
    bool loggedMissing_ = false;
};

class UIImageLocalizer : public engine::Behaviour {
public:
    std::string key_;
    engine::Ref<engine::CanvasImage> image_;
    bool inited = false;

    void GetLocalizedSprite();
    void Apply(LanguageCode code);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }

private:
    engine::CanvasImage* image();
    engine::EventToken preChanged_;
    bool loggedMissing_ = false;
};

} // namespace QVStandardExt::Localize
