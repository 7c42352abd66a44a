#pragma once
// The fake wheel library in use for one test, in a fresh current folder of its own (mapping files lie
// in the process's current directory), with the wheel layer and the bridge reset around it.
#include <filesystem>
#include <string>

#include "car/wheel_device/WheelInput.h"
#include "platform/FakeWheelLibrary.h"
#include <cstdlib>

class FakeWheelKit {
public:
    explicit FakeWheelKit(int devices = 1) : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimhalt-wheel-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        std::filesystem::current_path(folder_);
        WheelInput::ResetForTests();
        fake.devices.resize(static_cast<std::size_t>(devices));
        for (int i = 1; i < devices; ++i) {
            fake.devices[static_cast<std::size_t>(i)].name = "Second Wheel";
            fake.devices[static_cast<std::size_t>(i)].productId = 5678u;
        }
        fake.Install();
    }
    ~FakeWheelKit() {
        WheelInput::ResetForTests();
        fake.Uninstall();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FakeWheelKit(const FakeWheelKit&) = delete;
    FakeWheelKit& operator=(const FakeWheelKit&) = delete;

    platform::FakeWheelLibrary::Device& Device(int i = 0) { return fake.devices[static_cast<std::size_t>(i)]; }
    const std::string& Folder() const { return folder_; }

    platform::FakeWheelLibrary fake;

private:
    std::filesystem::path previous_;
    std::string folder_;
};
