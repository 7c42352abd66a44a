#pragma once
// Asks the language model the application configuration names for the marked form of a text.
#include <string>

#include "engine/Routine.h"
#include "inhouse/MarkingRequest.h"

namespace QVStandardExt {

class MarkingManager {
public:
    // A routine for the caller to run; getText gets the marked text only on success.
    static engine::Routine GetArabicMarking(std::string txt, std::string prompt, MarkedTextCallback getText);
    // With the configuration's current prompt.
    static engine::Routine GetArabicMarking(std::string txt, MarkedTextCallback getText);
};

} // namespace QVStandardExt
