#pragma once
// The JSON files earlier stand-ins kept their state in, imported into the database once, in
// one transaction, on the first start with the database. Each imported file is renamed with
// ".imported"; a file that does not read is logged by name and left as it is.
#include <string>
#include <vector>

namespace devserver {

class Database;

// The files, by name, in the order they are imported.
const std::vector<std::string>& LegacyFileNames();
// The device pages' record files (install runs, statistics, crash reports, push devices and
// waiting push messages), imported once the same way, recorded on their own.
const std::vector<std::string>& DeviceRecordFileNames();

// Does nothing once an import is recorded in the database. False with the reason when the
// import cannot be stored (nothing of it is then, and the next start tries again).
bool ImportLegacyFiles(Database& db, const std::string& dir, std::string& error);

} // namespace devserver
