#pragma once
// Writes the shipped defaults ("configFile") into the preferences when created, then
// refreshes the dynamic labels so texts showing preferences pick them up.
#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ConfigManager : public engine::Behaviour {
public:
    static std::string configFileName;
    static engine::Ref<Config> config;

    // "": the device-wide list; "Common": the common list; any other: the profile list.
    static void DoConfig(const std::string& profile);
    static void DoConfig(const std::string& profile, const std::vector<Config::ConfigValue>& list);

protected:
    void OnCreate() override;

private:
    static void Write(const std::string& profile, const Config::ConfigValue& value);
};
