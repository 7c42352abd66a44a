#pragma once
// The profile file: a float version (0.8 when written), then the totals back to back. The
// reader takes a field only when the file's version, compared in single precision, is above
// the field's threshold.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profile/GameDataTotals.h"

// A field's value by name; monostate for an absent text.
using ProfileFieldValue = std::variant<std::monostate, int, float, double, bool, std::string, std::map<std::string, int>>;

struct ProfileField {
    using Member = std::variant<int GameDataTotals::*, float GameDataTotals::*, double GameDataTotals::*,
                                bool GameDataTotals::*, std::optional<std::string> GameDataTotals::*,
                                std::map<std::string, int> GameDataTotals::*>;
    const char* name;
    Member member;
    bool stored;                       // part of the profile file
    std::optional<float> readAbove;    // read when version > this; always when empty
};

namespace ProfileFile {

constexpr float kVersion = 0.8f;

// Every totals field: the file's rows in file order, then the server-only ones.
const std::vector<ProfileField>& Fields();
const ProfileField* FindField(const std::string& name);
ProfileFieldValue ValueOf(const GameDataTotals& totals, const ProfileField& field);

std::vector<std::uint8_t> Write(const GameDataTotals& totals);

// Fills totals from the file's bytes. When the data ends early or is malformed, the fields
// read so far keep the values read and the rest keep theirs; returns false then.
bool Read(const std::uint8_t* data, std::size_t size, GameDataTotals& totals);

} // namespace ProfileFile
