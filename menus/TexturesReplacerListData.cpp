/*
 * Looks up a substitute name for a texture in a list parsed from a JSON asset. The static lookup
 * goes through one shared list, loaded on first use and then kept, so later lookups read the same
 * object.
 */
#include "menus/TexturesReplacerListData.h"

#include "core/Debug.h"
#include "menus/CatalogueJson.h"

std::shared_ptr<TexturesReplacerListData> TexturesReplacerListData::instance;

TexturesReplacerListData& TexturesReplacerListData::Instance() {
    if (!instance) instance = Get();
    return *instance;
}

std::shared_ptr<TexturesReplacerListData> TexturesReplacerListData::Get() {
    auto list = catalogue::Load<TexturesReplacerListData>(AssetName);
    return list ? list : std::make_shared<TexturesReplacerListData>();
}

std::shared_ptr<TexturesReplacerListData> TexturesReplacerListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<TexturesReplacerListData>();
    for (const auto& t : catalogue::Array(j, "textures"))
        if (t.is_object()) list->textures.push_back({catalogue::Text(t, "textureName"), catalogue::Text(t, "alternativeName")});
    list->SetName(AssetName);
    return list;
}

std::string TexturesReplacerListData::GetAlternativeTextureName(const std::string& textureName) {
    return Instance().getAlternativeTextureName(textureName);
}

std::string TexturesReplacerListData::getAlternativeTextureName(const std::string& textureName) const {
    if (textureName.empty()) {
        Debug::LogError("textureName is null");
        return "";
    }
    const auto key = catalogue::Lower(textureName);
    // The first match wins, so a later entry whose lowered name is equal is never reached. A name
    // with no entry comes back as it was given, not lowered.
    for (const auto& t : textures)
        if (catalogue::Lower(t.textureName) == key) return t.alternativeName;
    return textureName;
}
