// Reads arbitrary text as a profile dump (validate, replace, merge), in a scratch data folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace {

// Held as a function static below, so one folder serves every input of the run and is removed when
// the process exits.
struct Scratch {
    std::string path;
    Scratch() {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/brimhalt-fuzz-prefs-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        path = pattern;
        engine::Application::SetPersistentDataPath(path);
        EncryptedPlayerPrefs::SetKeys("fuzz", {"a", "b", "c", "d", "e", "f"});
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Inputs share one process, so what the previous one stored is dropped first.
    PlayerPrefsWrapper::ResetForTests();
    engine::PlayerPrefs::DeleteAll();
    // Gives Profile1 a value before the text is applied to it; Profile2 gets none here.
    PlayerPrefsWrapper::SetIntToProfile("Profile1", "coins", 5);
    PlayerPrefsWrapper::Validate("Profile1", text);
    PlayerPrefsWrapper::Set("Profile1", text);
    PlayerPrefsWrapper::Merge("Profile2", text);
    PlayerPrefsWrapper::Dump("Profile1");
    PlayerPrefsWrapper::Dump("Profile2");
    return 0;
}
