#pragma once
// A fresh data folder, user id and profile table per test (header-only: shared by the plain
// and the threaded profile tests).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ProfileTestSupport.h"
#include "engine/Application.h"
#include "startup/NetworkChecker.h"
#include "profile/GameData.h"
#include "profile/JournalFile.h"
#include "profile/ProfileServices.h"

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(folder.path().string());
        ProfileServices::ResetToDefaults();
        ProfileServices::UserId = [this] { return userId; };
        NetworkChecker::ResetFuelToDefaults();
        GameData::Enable = true;
    }
    void TearDown() override {
        GameData::ClearProfiles();
        JournalFile::SetWriteFunction(nullptr);
        JournalFile::SetReadFunction(nullptr);
        GameData::Enable = true;
        ProfileServices::ResetToDefaults();
        engine::Application::SetPersistentDataPath("");
    }

    std::filesystem::path InData(const std::string& name) const { return folder.path() / name; }

    // Waits for a condition the writer thread brings about; false after the timeout.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits until the writer thread has looked at the queue again at least `passes` times.
    static bool WaitForWriterPasses(const GameData& profile, int passes) {
        const int start = profile.WriterPasses();
        return WaitFor([&] { return profile.WriterPasses() >= start + passes; });
    }

    profiletest::TempFolder folder;
    profiletest::LogCapture log;
    std::string userId = "player1";
};
