#pragma once
// A car's whole customisation (body colour and finish, decals, wheels, props, materials,
// switched parts) as one record, carried as the Base64 text of a little-endian stream that
// begins with its float version. Streams of older versions are read field by field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class BinaryReader;
class BinaryWriter;

struct TextureDecalSnapshot {
    bool Enabled = false;
    std::string Image;
    engine::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
    bool IsText = false;
    bool PaintThrough = false;
    bool Mirror = false;
    bool FlipX = false;
    bool FlipY = false;
    engine::Vector3 Position{0.0f, 0.0f, 0.0f};
    engine::Quaternion Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 Scale{0.0f, 0.0f, 0.0f};
    float MinScale = 0.0f;
    float MaxScale = 0.0f;
    bool Colored = false;
    std::int32_t groupId = 0;

    // The image text plus 75 bytes.
    void Write(BinaryWriter& writer) const;
    // False (the reader failed) when the record is incomplete.
    bool Read(BinaryReader& reader, float version);

    // Not a value comparison; logs and answers false. Compare with ==.
    bool Equals(const void* other) const;
    int GetHashCode() const;
};

// Compares what is painted: the scale limits, Colored and groupId are not compared.
bool operator==(const TextureDecalSnapshot& a, const TextureDecalSnapshot& b);
inline bool operator!=(const TextureDecalSnapshot& a, const TextureDecalSnapshot& b) { return !(a == b); }

struct TextureProjectorSnapshot {
    engine::Color BodyColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<TextureDecalSnapshot> Decals;   // index 0 is painted on top
    std::int32_t BodyType = 1;                  // TextureProjector::BodyType, any value kept
    std::int32_t WheelTypeFront = 0;
    std::int32_t WheelTypeRear = 0;
    std::string Material;
    bool KeepMaterialTexture = false;
    std::string Prefab;
    std::string WheelPrefab;
    std::string WheelRearPrefab;
    std::optional<std::string> PropId;
    std::optional<std::vector<std::string>> Disable;
    std::optional<std::vector<std::string>> Enable;

    // Sets an absent PropId to "" first.
    void Write(BinaryWriter& writer);
    static void writeArray(BinaryWriter& writer, const std::optional<std::vector<std::string>>& names);
    // Reads a stream of any version; damage is logged and keeps the fields read before it.
    // False when the stream was damaged.
    bool Read(BinaryReader& reader);

    std::string GetString();
    // False (logged, nothing changed) for an empty text or one that is not Base64.
    bool SetFromString(std::string_view text);

    // Both present and equal; two absent snapshots are not equal.
    static bool equal(const TextureProjectorSnapshot* a, const TextureProjectorSnapshot* b);
    bool Equals(const void* other) const;
    int GetHashCode() const;

    static engine::Color getRandomColor();
    void CreateRandom();

    // Preset customisations of computer-driven cars, text resources below "SavedDecals/".
    static std::optional<std::string> GetRandomFile(const std::string& car);
    static std::optional<std::string> LoadFile(const std::string& file);
    static std::optional<std::string> LoadRandom(const std::string& car);
};

bool operator==(const TextureProjectorSnapshot& a, const TextureProjectorSnapshot& b);
inline bool operator!=(const TextureProjectorSnapshot& a, const TextureProjectorSnapshot& b) { return !(a == b); }
