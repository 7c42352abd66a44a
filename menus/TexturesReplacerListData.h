#pragma once
// Replacement texture names for the garage's driver and flag pictures.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"

class TexturesReplacerListData : public engine::Asset {
public:
    struct TextureSet {
        std::string textureName;
        std::string alternativeName;
    };
    std::vector<TextureSet> textures;

    static constexpr const char* AssetName = "TexturesReplacerList";
    static std::shared_ptr<TexturesReplacerListData> instance;

    static TexturesReplacerListData& Instance();
    // Never null: a missing or malformed asset gives an empty list.
    static std::shared_ptr<TexturesReplacerListData> Get();
    static std::shared_ptr<TexturesReplacerListData> FromJson(const nlohmann::json& j);
    static std::string GetAlternativeTextureName(const std::string& textureName);
    std::string getAlternativeTextureName(const std::string& textureName) const;
};
