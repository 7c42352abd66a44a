#pragma once
// The current scene's named parameters (texts, textures, materials, colours), asked by name.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Value.h"

namespace engine {
class Material;
class Texture;
}

class SceneParameters : public engine::Behaviour {
public:
    struct parameter {
        std::string name;
        std::string value;
    };
    struct TextureParameter {
        std::string name;
        std::shared_ptr<engine::Texture> value;
    };
    struct MaterialParameter {
        std::string name;
        std::shared_ptr<engine::Material> value;
    };
    struct ColorParameter {
        std::string name;
        engine::Color value;
    };

    enum class ParamError { ReturnEmptyString = 0, DebugError = 1, DebugExpetion = 2 };

    static engine::Ref<SceneParameters> instance;
    std::vector<parameter> parameters;
    std::vector<TextureParameter> textureParameters;
    std::vector<MaterialParameter> materialParameters;
    std::vector<ColorParameter> colorParameter;
    std::shared_ptr<engine::Texture> cubmap;
    bool Interstellar = false;

    // The registered store, else the one in the loaded scenes, else a new empty one.
    static SceneParameters* Instance();
    // Texts, textures, materials, then colours; exact names.
    static bool ParamExist(const std::string& name);
    // The first match's text, texture, material or colour; empty when absent (reported by paramError).
    static engine::Value ParamValue(const std::string& name, ParamError paramError = ParamError::ReturnEmptyString);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
