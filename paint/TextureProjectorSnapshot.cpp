/*
 * Turns a car's look into a versioned binary stream and back, and wraps that stream in Base64
 * text. GetString runs Write and encodes the result; SetFromString decodes the text and hands the
 * bytes to Read, which passes the stream's version down to the decal records. Write and Read share
 * no field table, so their order of calls must be changed together, and a new field needs a
 * version test in Read. The rest compares two looks with small tolerances, draws random paint and
 * wheels, and picks preset texts for named cars.
 */
#include "paint/TextureProjectorSnapshot.h"

#include "core/Base64Bytes.h"
#include "core/BinaryIO.h"
#include "core/Debug.h"
#include "core/Utf16.h"
#include "engine/Asset.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "paint/TextureProjector.h"
#include "replay/GameSessionUtil.h"

namespace {

// Versions at which fields were added; compared strictly with the version read.
constexpr float kV01 = 0.1f;
constexpr float kV02 = 0.2f;
constexpr float kV03 = 0.3f;
constexpr float kV04 = 0.4f;
constexpr float kV05 = 0.5f;
constexpr float kV06 = 0.6f;
constexpr float kV07 = 0.7f;

// Held against a squared distance, so two points count as equal when they lie less than about
// 0.00001 apart.
constexpr float kVectorEpsilon = 9.99999944e-11f;
constexpr float kRotationDot = 0.999999f;

// A decal record with an empty image at the oldest version.
constexpr std::size_t kLeastDecalSize = 71;

void WriteColor(BinaryWriter& w, const engine::Color& c) {
    w.WriteSingle(c.r);
    w.WriteSingle(c.g);
    w.WriteSingle(c.b);
    w.WriteSingle(c.a);
}

void WriteVector(BinaryWriter& w, const engine::Vector3& v) {
    w.WriteSingle(v.x);
    w.WriteSingle(v.y);
    w.WriteSingle(v.z);
}

engine::Color ReadColor(BinaryReader& r) {
    engine::Color c;
    c.r = r.ReadSingle();
    c.g = r.ReadSingle();
    c.b = r.ReadSingle();
    c.a = r.ReadSingle();
    return c;
}

engine::Vector3 ReadVector(BinaryReader& r) {
    engine::Vector3 v;
    v.x = r.ReadSingle();
    v.y = r.ReadSingle();
    v.z = r.ReadSingle();
    return v;
}

// Stores value in field only when the reads that made it succeeded.
template <class T>
bool Take(BinaryReader& r, T& field, T value) {
    // The value argument has already been read when this test runs, so ok() tells whether that
    // read succeeded. On failure the field keeps its earlier value, which lets a damaged stream
    // leave the fields before the damage filled and this one untouched.
    if (!r.ok()) return false;
    field = std::move(value);
    return true;
}

bool ColorsEqual(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kVectorEpsilon;
}

bool VectorsEqual(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < kVectorEpsilon;
}

// For unit quaternions the dot is the cosine of half the angle between them, so the limit accepts
// a turn of up to about 0.16 degrees. The sign counts: q and -q are the same turn but give -1 and
// compare as different. An all-zero rotation gives 0 and is not equal even to itself.
bool RotationsEqual(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w > kRotationDot;
}

// A name list of count names, made only after the count is checked against the bytes left.
bool ReadNames(BinaryReader& r, std::optional<std::vector<std::string>>& list, const char* what) {
    const std::int32_t count = r.ReadInt32();
    if (!r.ok()) return false;
    // A count of zero or less ends the list here and leaves the caller's value as it was, so in a
    // fresh snapshot the list stays absent.
    if (count <= 0) return true;
    if (!r.CheckCount(count, 1, what)) return false;
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = r.ReadString();
        if (!r.ok()) return false;
        names.push_back(std::move(name));
    }
    list = std::move(names);
    return true;
}

} // namespace

// After the image text come 16 bytes of colour, 6 flags, 12 bytes of position, 16 of rotation, 12
// of scale, 8 of limits, 1 flag and a 4-byte group: 75 in all. The oldest version stops after the
// first 70, which with at least one byte for the image text make kLeastDecalSize.
void TextureDecalSnapshot::Write(BinaryWriter& w) const {
    w.WriteString(Image);
    WriteColor(w, Color);
    w.WriteBool(Enabled);
    w.WriteBool(IsText);
    w.WriteBool(PaintThrough);
    w.WriteBool(Mirror);
    w.WriteBool(FlipX);
    w.WriteBool(FlipY);
    WriteVector(w, Position);
    w.WriteSingle(Rotation.x);
    w.WriteSingle(Rotation.y);
    w.WriteSingle(Rotation.z);
    w.WriteSingle(Rotation.w);
    WriteVector(w, Scale);
    w.WriteSingle(MinScale);
    w.WriteSingle(MaxScale);
    w.WriteBool(Colored);
    w.WriteInt32(groupId);
}

bool TextureDecalSnapshot::Read(BinaryReader& r, float version) {
    Image = r.ReadString();
    Color = ReadColor(r);
    Enabled = r.ReadBool();
    IsText = r.ReadBool();
    PaintThrough = r.ReadBool();
    Mirror = r.ReadBool();
    FlipX = r.ReadBool();
    FlipY = r.ReadBool();
    Position = ReadVector(r);
    Rotation.x = r.ReadSingle();
    Rotation.y = r.ReadSingle();
    Rotation.z = r.ReadSingle();
    Rotation.w = r.ReadSingle();
    Scale = ReadVector(r);
    MinScale = r.ReadSingle();
    MaxScale = r.ReadSingle();
    // The limits are stored at this version too and have to be read to keep the stream in step;
    // their values are then replaced by fixed ones.
    if (version == kV01) {
        MinScale = 0.1f;
        MaxScale = 20.0f;
    }
    if (version > kV01) Colored = r.ReadBool();
    if (version > kV02) groupId = r.ReadInt32();
    return r.ok();
}

bool TextureDecalSnapshot::Equals(const void*) const {
    Debug::LogError("======================= Fix This =====================");
    return false;
}

int TextureDecalSnapshot::GetHashCode() const {
    Debug::LogError("======================= Fix This =====================");
    return 0;
}

bool operator==(const TextureDecalSnapshot& a, const TextureDecalSnapshot& b) {
    return a.Enabled == b.Enabled && a.Image == b.Image && ColorsEqual(a.Color, b.Color) && a.IsText == b.IsText &&
           a.PaintThrough == b.PaintThrough && a.Mirror == b.Mirror && a.FlipX == b.FlipX && a.FlipY == b.FlipY &&
           VectorsEqual(a.Position, b.Position) && RotationsEqual(a.Rotation, b.Rotation) &&
           VectorsEqual(a.Scale, b.Scale);
}

// An absent list and an empty one both become a count of 0, so the difference between them does
// not survive a round trip.
void TextureProjectorSnapshot::writeArray(BinaryWriter& w, const std::optional<std::vector<std::string>>& names) {
    if (!names || names->empty()) {
        w.WriteInt32(0);
        return;
    }
    w.WriteInt32(static_cast<std::int32_t>(names->size()));
    for (const auto& name : *names) GameSessionUtil::WriteString(w, name);
}

void TextureProjectorSnapshot::Write(BinaryWriter& w) {
    // The stream has no mark for an absent prop, and the dereference below needs a value; this
    // assignment is why Write and GetString cannot be const.
    if (!PropId) PropId = "";
    w.WriteSingle(TextureProjector::Version);
    WriteColor(w, BodyColor);
    w.WriteInt32(static_cast<std::int32_t>(Decals.size()));
    for (const auto& decal : Decals) decal.Write(w);
    w.WriteInt32(BodyType);
    w.WriteInt32(WheelTypeFront);
    w.WriteInt32(WheelTypeRear);
    w.WriteString(Material);
    w.WriteString(Prefab);
    w.WriteString(WheelPrefab);
    w.WriteString(WheelRearPrefab);
    w.WriteString(*PropId);
    w.WriteBool(KeepMaterialTexture);
    writeArray(w, Disable);
    writeArray(w, Enable);
}

bool TextureProjectorSnapshot::Read(BinaryReader& r) {
    // Decals from an earlier use are dropped first, even if the stream then turns out damaged; the
    // other fields are overwritten one at a time as they are read.
    Decals.clear();
    const bool whole = [&] {
        const float v = r.ReadSingle();
        if (!Take(r, BodyColor, ReadColor(r))) return false;
        const std::int32_t count = r.ReadInt32();
        if (!r.ok()) return false;
        // One by one: the count is never trusted for a reservation.
        for (std::int32_t i = 0; i < count; ++i) {
            // The count may claim more records than the stream holds; the loop then ends with an
            // error that names the shortfall. A zero or negative count reads as no decals.
            if (r.remaining() < kLeastDecalSize) {
                r.Fail("a decal record needs " + std::to_string(kLeastDecalSize) + " bytes, " +
                       std::to_string(r.remaining()) + " left");
                return false;
            }
            // A fresh record per round: one that fails halfway is discarded, while the whole ones
            // before it stay in Decals.
            TextureDecalSnapshot decal;
            if (!decal.Read(r, v)) return false;
            Decals.push_back(std::move(decal));
        }
        if (!Take(r, BodyType, r.ReadInt32())) return false;
        if (!Take(r, WheelTypeFront, r.ReadInt32())) return false;
        if (v > kV07) {
            if (!Take(r, WheelTypeRear, r.ReadInt32())) return false;
        } else {
            WheelTypeRear = WheelTypeFront;
        }
        // Fields newer than the stream are skipped and keep what the snapshot held, so reading an
        // old stream into a used snapshot mixes the two; a fresh one gives the defaults.
        if (v > kV03) {
            if (!Take(r, Material, r.ReadString())) return false;
            if (!Take(r, Prefab, r.ReadString())) return false;
            if (!Take(r, WheelPrefab, r.ReadString())) return false;
        }
        if (v > kV07 && !Take(r, WheelRearPrefab, r.ReadString())) return false;
        if (v > kV04 && !Take(r, PropId, std::optional<std::string>(r.ReadString()))) return false;
        if (v > kV05 && !Take(r, KeepMaterialTexture, r.ReadBool())) return false;
        if (v > kV06) {
            if (!ReadNames(r, Disable, "Disable names")) return false;
            if (!ReadNames(r, Enable, "Enable names")) return false;
        }
        return true;
    }();
    if (!whole) Debug::LogError("TextureProjectorSnapshot.Read : " + r.error());
    return whole;
}

std::string TextureProjectorSnapshot::GetString() {
    BinaryWriter w;
    Write(w);
    return Base64Bytes::Encode(w.Data());
}

bool TextureProjectorSnapshot::SetFromString(std::string_view text) {
    if (text.empty()) {
        Debug::LogError("data is empty");
        return false;
    }
    std::u16string units = Utf16::FromUtf8(text);
    // Base64 comes in groups of four; the surplus is cut from the front. With a byte-order mark
    // before 8 characters there are 9 units, 9 % 4 is 1, and the mark goes.
    units.erase(0, units.size() % 4);
    const auto bytes = Base64Bytes::Decode(Utf16::ToUtf8(units));
    if (!bytes) {
        Debug::LogError("TextureProjectorSnapshot.SetFromString : the text is not Base64 (" +
                        std::to_string(text.size()) + " bytes)");
        return false;
    }
    BinaryReader reader(*bytes);
    // The return value reports the decoding alone. A stream that ends early is logged by Read and
    // leaves the fields read up to there in place.
    Read(reader);
    return true;
}

bool TextureProjectorSnapshot::equal(const TextureProjectorSnapshot* a, const TextureProjectorSnapshot* b) {
    return a && b && *a == *b;
}

// No prop and the empty prop are one look: the text form writes both as "".
bool operator==(const TextureProjectorSnapshot& a, const TextureProjectorSnapshot& b) {
    if (!ColorsEqual(a.BodyColor, b.BodyColor) || a.BodyType != b.BodyType || a.WheelTypeFront != b.WheelTypeFront ||
        a.WheelTypeRear != b.WheelTypeRear || a.PropId.value_or("") != b.PropId.value_or("") ||
        a.Decals.size() != b.Decals.size())
        return false;
    // Position in the list counts, since it decides which decal lies on top; the size test above
    // keeps the index valid for both.
    for (std::size_t i = 0; i < a.Decals.size(); ++i)
        if (a.Decals[i] != b.Decals[i]) return false;
    return a.Material == b.Material && a.KeepMaterialTexture == b.KeepMaterialTexture && a.Prefab == b.Prefab &&
           a.WheelPrefab == b.WheelPrefab && a.WheelRearPrefab == b.WheelRearPrefab && a.Disable == b.Disable &&
           a.Enable == b.Enable;
}

bool TextureProjectorSnapshot::Equals(const void*) const {
    Debug::LogError("======================= Fix This =====================");
    return false;
}

int TextureProjectorSnapshot::GetHashCode() const {
    Debug::LogError("======================= Fix This =====================");
    return 0;
}

engine::Color TextureProjectorSnapshot::getRandomColor() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    const float g = engine::Random::Range(0.0f, 1.0f);
    const float b = engine::Random::Range(0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

void TextureProjectorSnapshot::CreateRandom() {
    BodyColor = getRandomColor();
    WheelTypeFront = engine::Random::Range(1, 14);
    WheelTypeRear = engine::Random::Range(1, 14);
    // Metal or Matt.
    BodyType = engine::Random::Range(1, 3);
}

std::optional<std::string> TextureProjectorSnapshot::GetRandomFile(const std::string& car) {
    if (car == "Jetfire") return car + "_AI" + std::to_string(engine::Random::Range(1, 3));
    if (car == "Dodge_Challenger" || car == "Lunchbox" || car == "SpeedBack") return car + "_AI1";
    Debug::LogError("Unable to find customization for car " + car);
    return std::nullopt;
}

std::optional<std::string> TextureProjectorSnapshot::LoadFile(const std::string& file) {
    auto asset = engine::Resources::Load<engine::TextAsset>("SavedDecals/" + file);
    if (!asset) {
        Debug::LogError("Unable to load customization : " + file);
        return std::nullopt;
    }
    // The first character (a byte-order mark in the shipped files) is not part of the text.
    const std::string& text = asset->text();
    if (text.empty()) return text;
    // The lead byte of UTF-8 tells the length of the character to drop: a byte-order mark starts
    // with 0xEF, which falls in the 3-byte case, and a plain ASCII letter takes 1.
    std::size_t first = 1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0xF0) first = 4;
    else if (lead >= 0xE0) first = 3;
    else if (lead >= 0xC0) first = 2;
    // A text cut short inside its first character would otherwise put the start past the end,
    // where substr throws.
    if (first > text.size()) first = text.size();
    return text.substr(first);
}

std::optional<std::string> TextureProjectorSnapshot::LoadRandom(const std::string& car) {
    const auto file = GetRandomFile(car);
    if (!file) return std::nullopt;
    return LoadFile(*file);
}
