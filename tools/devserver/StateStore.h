#pragma once
// The stand-in's fixed texts (configuration, prices, the advert, the news …): one file per
// name in its data folder, edited by a person; what the game changes is in the database. A
// missing file gets the default written (write-then-rename); a file that cannot be read or
// fails its check is logged, left as it is, and the default is served in its place.
#include <functional>
#include <string>

namespace devserver {

class StateStore {
public:
    using Check = std::function<bool(const std::string&)>;

    explicit StateStore(std::string dir);

    const std::string& dir() const { return dir_; }
    // Creates the folder; false (logged) when it cannot.
    bool Prepare() const;

    // The file's text, or the default as described above. Names are the stand-in's own
    // constants, never text from a request.
    std::string Load(const std::string& name, const std::string& defaultText, const Check& check) const;
    // Writes the default when the file is missing (groups call it when they register).
    void EnsureDefault(const std::string& name, const std::string& defaultText) const;

    std::string PathOf(const std::string& name) const;

    // Checks for Load.
    static bool IsJsonObject(const std::string& text);
    static bool IsUtf8Text(const std::string& text);   // UTF-8 without NUL
    static bool IsUtf8(const std::string& text);

private:
    // Creates the folder when needed.
    bool Save(const std::string& name, const std::string& text) const;

    std::string dir_;
};

} // namespace devserver
