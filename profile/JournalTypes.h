#pragma once
// The journal's type-id table (16-bit id <-> record class) and the framing of one entry:
// the id, then the record's body. Entries carry no length.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class ActionV0;

struct JournalRecordType {
    const char* name;
    std::type_index type;
    std::unique_ptr<ActionV0> (*create)();
};

class JournalTypes {
public:
    // Builds both tables once; safe to call from any thread.
    static void initTypes();
    // Null until built.
    static const std::map<std::uint16_t, JournalRecordType>* types();
    static const std::unordered_map<std::type_index, std::uint16_t>* typeToId();

    static std::optional<std::uint16_t> IdOf(const ActionV0& record);
    static std::unique_ptr<ActionV0> Create(std::uint16_t id);
    // The record's class name, for the error of a class outside the table.
    static std::string NameOf(const ActionV0& record);

    // Appends the id and the body. A class without id appends nothing, logs
    // "Type <name> Not found" and returns false.
    static bool Encode(const ActionV0& record, std::vector<std::uint8_t>& out);
};

// Reads a whole journal back (the server's side; tests and fuzzing). Stops at the first
// entry that is truncated or has an unknown id, logging why; true when every byte was read.
class JournalReader {
public:
    static bool Read(const std::uint8_t* data, std::size_t size, std::vector<std::unique_ptr<ActionV0>>& out);
};
