#pragma once
// The record of a room-property table: an entry count, then per entry the key as text,
// a type byte (1 text, 2 int, 3 byte, 4 bool, 5 double) and the value.
#include <string>

#include "replay/PropertyTable.h"

class BinaryReader;
class BinaryWriter;

class HashtableExt {
public:
    // Entries in table order. Values of another kind (and absent values) are logged with
    // "Unknown type " and left out, and the count covers only the entries written. The
    // value under "room_password" is always written as "" (type 1). A key that is not text
    // is written as "".
    static void Write(const PropertyTable& table, BinaryWriter& writer);
    // Writes the type byte and the value; false (after logging) for a kind it cannot write.
    static bool WriteObject(BinaryWriter& writer, const PropertyValue& value);
    // Reads the count and the entries into the table (a later equal key replaces the earlier).
    static void Read(PropertyTable& table, BinaryReader& reader);
    // An unknown type byte logs "Unknown type " + the byte and gives an absent value.
    static PropertyValue ReadObject(BinaryReader& reader);
    // The same entries; entries whose key is not text are logged and left out.
    static PropertyTable Copy(const PropertyTable& table);
    static int GetMemSize(const PropertyTable& table);
    static std::string WriteDebug(const PropertyTable& table);

    // Text of a value for debug listings ("" for an absent value).
    static std::string ValueText(const PropertyValue& value);
    // Name of a value's kind, as "Unknown type " messages print it.
    static const char* KindName(const PropertyValue& value);
};
