/*
 * Keeps one set of flags per profile address, created on first use; ResetAll invalidates
 * references handed out.
 */
#include "session/NitroAwards.h"

#include <map>

namespace {
std::map<const GameData*, NitroAwards>& Table() {
    static std::map<const GameData*, NitroAwards> table;
    return table;
}
} // namespace

NitroAwards& NitroAwards::Of(const GameData* profile) { return Table()[profile]; }

void NitroAwards::ResetAll() { Table().clear(); }
