#pragma once
// Small helpers the endpoint groups share.
#include <string>
#include <vector>

#include "tools/devserver/Router.h"

namespace devserver {

// The first field of names the form lacks, or "" when it has them all.
std::string MissingField(const Form& form, const std::vector<const char*>& names);
// {"<errorKey>": text} as a JSON reply.
DevResponse ErrorReply(const std::string& errorKey, const std::string& text);

} // namespace devserver
