/*
 * Creates the folder and points the application at it, then undoes both at the end. The path is an
 * application-wide setting, so two of these should not be alive together.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

TempDir::TempDir() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/brimhalt-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("TempDir: mkdtemp failed for " + pattern);
    path_ = buffer.data();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath(path_);
}

TempDir::~TempDir() {
    engine::PlayerPrefs::ResetForTests();
    engine::Application::SetPersistentDataPath("");
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}
