/*
 * Returns the source root that the compile flags supply as a macro.
 */
#include "support/SourceDir.h"

std::string SourceDir() { return BRIMHALT_SOURCE_DIR; }
