// The CSV loader over any bytes: every row reads, each field lies inside one line of the
// repaired text, fields are valid UTF-8, and maxWidth is the widest row.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/TextUtf8.h"
#include "engine/Log.h"
#include "inhouse/CSVLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const bool skipEmpty = (data[0] & 1) != 0;
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string repaired = TextUtf8::Sanitize(content);
    QVStandardExt::Utiles::CSVLoader csv;
    csv.Load(content, skipEmpty);
    int widest = 0;
    for (int i = 0; i < csv.rowsCount(); ++i) {
        const auto row = csv.GetRow(i);
        if (skipEmpty && QVStandardExt::Utiles::CSVLoader::CheckEmptyRow(row)) std::abort();
        widest = std::max(widest, static_cast<int>(row.size()));
        for (const std::string& field : row) {
            if (field.find('\n') != std::string::npos) std::abort();
            if (repaired.find(field) == std::string::npos) std::abort();
            if (TextUtf8::Sanitize(field) != field) std::abort();
        }
    }
    if (csv.maxWidth() != widest) std::abort();
    if (!csv.GetRow(csv.rowsCount()).empty()) std::abort();
    return 0;
}
