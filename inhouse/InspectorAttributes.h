/*
 * Plain data types: some are empty tags, while others carry settings for a number range or for an
 * asset's type and folder. Their shared bases are empty and add no behaviour.
 */
#pragma once
// Marks on fields of the library's components for editor tooling; nothing reads them at
// run time.
#include <string>
#include <typeinfo>

namespace QVStandardExt {

struct Attribute {};
struct PropertyAttribute : Attribute {};

struct DefineToggleAttribute : Attribute {};

struct LanguageEnumAttribute : PropertyAttribute {};

struct MinMaxAttribute : PropertyAttribute {
    float MinLimit = 0.0f;
    float MaxLimit = 1.0f;
    bool ShowEditRange = false;
    bool ShowDebugValues = true;
    MinMaxAttribute(float min, float max) : MinLimit(min), MaxLimit(max) {}
};

struct ResourceAssetAttribute : PropertyAttribute {
    // Not owned: typeid results live until the program ends. Stays null when only a folder is
    // given.
    const std::type_info* type = nullptr;
    std::string searchFolder;
    ResourceAssetAttribute() = default;
    explicit ResourceAssetAttribute(const std::type_info& t) : type(&t) {}
    explicit ResourceAssetAttribute(std::string folder) : searchFolder(std::move(folder)) {}
    ResourceAssetAttribute(const std::type_info& t, std::string folder) : type(&t), searchFolder(std::move(folder)) {}
};

} // namespace QVStandardExt
