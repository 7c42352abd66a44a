#pragma once
// The database's migrations, in order: the schema version is how many of them ran.
// A migration is never edited once released; a change of the schema is a new one.
#include <vector>

namespace devserver {

const std::vector<const char*>& SchemaMigrations();

} // namespace devserver
