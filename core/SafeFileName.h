#pragma once
// A file name made from an id another party chose (a server's user id): characters that could
// leave the folder (separators, "..") or are not plain are written as %XX, so every id names a
// file inside the folder. Plain ids keep their own text.
#include <string>

std::string SafeFileName(const std::string& id);
