#pragma once
// Resolves the class a mapping file names. Only the mapping record is known: a file may come
// from another build of the game (any library name and version), never name another class.
#include <string>

class VersionDeserializationBinder {
public:
    enum class Bound { None, SaveData };
    static Bound BindToType(const std::string& assemblyName, const std::string& typeName);
};
