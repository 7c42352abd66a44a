#pragma once
// The checkout's root folder, for tests that read files kept beside the sources. Kept out of
// every other file's compile flags so the compile cache serves checkouts in other folders.
#include <string>

std::string SourceDir();
