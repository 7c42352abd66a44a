/*
 * Turns a track file into an edited one. ParseOperations builds the full list of edits from the
 * arguments before Run reads anything, so a bad option leaves both files alone. Run then loads the
 * line with a scratch object, applies the edits in order and writes the result, and prints the
 * summary only when the write succeeded.
 */
#include "tools/racingline/RacingLineTool.h"

#include <charconv>
#include <cstdio>
#include <functional>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"

namespace racingline {
namespace {

using Operation = std::function<void(BaseRacingLine*)>;

// The whole text must be a number: -2 passes, while 2x and an empty text fail.
bool ParseCount(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The operations in order; false on an unknown option or a bad count.
bool ParseOperations(const std::vector<std::string>& args, std::vector<Operation>& ops) {
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--center") ops.emplace_back([](BaseRacingLine* r) { BaseRacingLine::CenterNodes(r); });
        else if (a == "--sectors") ops.emplace_back([](BaseRacingLine* r) { BaseRacingLine::GenerateSectors(r); });
        else if (a == "--redistribute") ops.emplace_back([](BaseRacingLine* r) { BaseRacingLine::RedistributeNodes(r); });
        else if (a == "--reverse") ops.emplace_back([](BaseRacingLine* r) { BaseRacingLine::Reverse(r); });
        else if (a == "--roll") {
            int count = 0;
            if (i + 1 >= args.size() || !ParseCount(args[i + 1], count)) return false;
            ++i;
            // count is captured by value because the operation runs after this variable is gone.
            ops.emplace_back([count](BaseRacingLine* r) { BaseRacingLine::RollNodesLeft(r, count); });
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<Operation> ops;
    // The size is tested first, as args[0] and args[1] are read next; a leading -- in either is
    // taken as a missing file name.
    if (args.size() < 2 || args[0].rfind("--", 0) == 0 || args[1].rfind("--", 0) == 0 || !ParseOperations(args, ops)) {
        err << kUsage << "\n";
        return 2;
    }
    std::string text;
    if (!engine::AtomicFile::ReadAll(args[0], text)) {
        err << "racingline: cannot read " << args[0] << "\n";
        return 1;
    }
    engine::GameObject* scratch = engine::GameObject::Create("RacingLineTool");
    RacingLine* line = BaseRacingLine::FromJson(text, scratch);
    int result = 0;
    if (!line) {
        err << "racingline: no racing line in " << args[0] << "\n";
        result = 1;
    } else {
        for (const Operation& op : ops) op(line);
        if (!engine::AtomicFile::Write(args[1], BaseRacingLine::ToJson(*line))) {
            err << "racingline: cannot write " << args[1] << "\n";
            result = 1;
        } else {
            char length[32];
            std::snprintf(length, sizeof length, "%.1f", static_cast<double>(line->MeasuredLength(0.0f, 1.0f)));
            out << "nodes " << line->nodes().size() << " sectors " << line->sectors().size() << " length " << length << "\n";
        }
    }
    // Reached with and without a line, and only after the last use of line, which was loaded with
    // scratch.
    engine::DestroyImmediate(scratch);
    return result;
}

} // namespace racingline
