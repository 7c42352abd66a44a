/*
 * Turns property tables into bytes and back, and also copies them, estimates their size and lists
 * them as text. An image is a count followed by that many entries, each a key text, a type byte
 * and the value; WriteObject and ReadObject have to agree on the type numbers 1 to 5. The value
 * under the room password key is replaced by an empty text in both the image and the listing,
 * while its key stays.
 */
#include "replay/HashtableExt.h"

#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

namespace {

constexpr const char* kPasswordKey = "room_password";

// Smallest entry: an empty key, a type byte and a one-byte value.
constexpr std::size_t kMinEntrySize = 3;

// Must accept the same kinds as WriteObject. A kind allowed here but refused there would be
// counted and get a key but no value, and the reader would take the next entry's bytes for it.
bool IsWritable(const PropertyValue& value) {
    return std::holds_alternative<std::string>(value) || std::holds_alternative<std::int32_t>(value) ||
           std::holds_alternative<std::uint8_t>(value) || std::holds_alternative<bool>(value) ||
           std::holds_alternative<double>(value);
}

bool IsPasswordKey(const PropertyValue& key) {
    const auto* text = std::get_if<std::string>(&key);
    return text && *text == kPasswordKey;
}

} // namespace

const char* HashtableExt::KindName(const PropertyValue& value) {
    // The numbers are the positions of the alternatives in PropertyValue, so reordering that
    // variant means reordering these cases.
    switch (value.index()) {
        case 0: return "null";
        case 1: return "string";
        case 2: return "int";
        case 3: return "byte";
        case 4: return "bool";
        case 5: return "double";
        case 6: return "float";
        case 7: return "long";
        default: return "byte[]";
    }
}

// Byte arrays show their length, not their content: three bytes give "byte[3]". A single byte
// prints as a number, so 65 gives "65" and not a letter.
std::string HashtableExt::ValueText(const PropertyValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::uint8_t v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return GameSessionUtil::FormatBool(v); }
        std::string operator()(double v) const { return GameSessionUtil::FormatDouble(v); }
        std::string operator()(float v) const { return GameSessionUtil::FormatFloat(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(const std::vector<std::uint8_t>& v) const {
            return "byte[" + std::to_string(v.size()) + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

// Writes the type byte, then the value. An unsupported kind returns false before anything is
// written, so the stream is unchanged.
bool HashtableExt::WriteObject(BinaryWriter& writer, const PropertyValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        writer.WriteByte(1);
        writer.WriteString(*text);
    } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
        writer.WriteByte(2);
        writer.WriteInt32(*i);
    } else if (const auto* b = std::get_if<std::uint8_t>(&value)) {
        writer.WriteByte(3);
        writer.WriteByte(*b);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        writer.WriteByte(4);
        writer.WriteBool(*flag);
    } else if (const auto* d = std::get_if<double>(&value)) {
        writer.WriteByte(5);
        writer.WriteDouble(*d);
    } else {
        Debug::LogError(std::string("Unknown type ") + KindName(value));
        return false;
    }
    return true;
}

void HashtableExt::Write(const PropertyTable& table, BinaryWriter& writer) {
    // The count stands ahead of the entries, so they are counted in a first pass. The table's own
    // count would be too high when some are skipped: two ints and a float give 2 and one logged
    // error.
    std::int32_t written = 0;
    for (const auto& e : table) {
        // The password entry counts whatever kind its value has, because a text is written in its
        // place.
        if (IsPasswordKey(e.key) || IsWritable(e.value)) ++written;
        else Debug::LogError(std::string("Unknown type ") + KindName(e.value));
    }
    writer.WriteInt32(written);
    for (const auto& e : table) {
        const bool password = IsPasswordKey(e.key);
        // Same test as in the counting pass; if the two differed, the count would no longer match
        // the entries.
        if (!password && !IsWritable(e.value)) continue;
        const auto* key = std::get_if<std::string>(&e.key);
        // A key that is not a text becomes an empty one. The entry is still written, as it was
        // counted.
        writer.WriteString(key ? *key : std::string());
        WriteObject(writer, password ? PropertyValue(std::string()) : e.value);
    }
}

PropertyValue HashtableExt::ReadObject(BinaryReader& reader) {
    const std::uint8_t type = reader.ReadByte();
    // Checked before the switch, so that a stream that has ended is not reported as an unknown
    // type.
    if (!reader.ok()) return {};
    switch (type) {
        case 1: return reader.ReadString();
        case 2: return reader.ReadInt32();
        case 3: return reader.ReadByte();
        case 4: return reader.ReadBool();
        case 5: return reader.ReadDouble();
        default:
            Debug::LogError("Unknown type " + std::to_string(type));
            return {};
    }
}

void HashtableExt::Read(PropertyTable& table, BinaryReader& reader) {
    const std::int32_t count = reader.ReadInt32();
    // An entry takes at least three bytes, so a count of 1000 needs 3000 bytes to follow. A
    // refused count leaves the table as it was.
    if (!reader.CheckCount(count, kMinEntrySize, "property")) return;
    for (std::int32_t i = 0; i < count && reader.ok(); ++i) {
        std::string key = reader.ReadString();
        PropertyValue value = ReadObject(reader);
        // An entry that was cut short is dropped; those set before it stay in the table.
        if (!reader.ok()) return;
        table.Set(std::move(key), std::move(value));
    }
}

PropertyTable HashtableExt::Copy(const PropertyTable& table) {
    PropertyTable copy;
    for (const auto& e : table) {
        // Entries whose key is not a text are logged and left out, so the copy can be smaller than
        // its source.
        if (!std::holds_alternative<std::string>(e.key)) {
            Debug::LogError("key is empty " + ValueText(e.key));
            continue;
        }
        copy.Set(e.key, e.value);
    }
    return copy;
}

int HashtableExt::GetMemSize(const PropertyTable& table) {
    int size = 4;
    for (const auto& e : table) {
        const auto* key = std::get_if<std::string>(&e.key);
        // The key "team" adds 1 + 4 = 5 to the size of its value. The type byte is not counted, so
        // the sum differs from the encoded length.
        size += GameSessionUtil::GetMemSize(key ? *key : std::string()) + GameSessionUtil::GetMemSize(e.value);
    }
    return size;
}

std::string HashtableExt::WriteDebug(const PropertyTable& table) {
    // Counts all entries, also those that Write would skip. One entry "a" with the int 5 gives
    // "Hash count : 1 {a : 5 , }".
    std::string text = "Hash count : " + std::to_string(table.Count()) + " {";
    for (const auto& e : table) {
        text += ValueText(e.key) + " : " + (IsPasswordKey(e.key) ? std::string() : ValueText(e.value)) + " ,";
    }
    return text + " }";
}
