#pragma once
// The in-house core's tests: a fresh engine, the library's process-wide state reset, and
// resources registered by the test removed again afterwards.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Resources.h"
#include "inhouse/ApplicationConfig.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/Localization.h"
#include "inhouse/ServerAppConfig.h"
#include "inhouse/StringVault.h"
#include "support/EngineFixture.h"

class InhouseCoreFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetLibrary();
    }
    void TearDown() override {
        for (const std::string& name : registered_) engine::Resources::RegisterAsset(name, nullptr);
        ResetLibrary();
        EngineFixture::TearDown();
    }
    // A JSON text under the resource name; "" registers a missing resource.
    void Register(const std::string& name, const std::string& json) {
        registered_.push_back(name);
        engine::Resources::RegisterAsset(name, [json]() -> std::shared_ptr<engine::Asset> {
            if (json.empty()) return nullptr;
            return std::make_shared<engine::TextAsset>(json);
        });
    }
    static void ResetLibrary() {
        QVStandardExt::ApplicationConfig::ResetForTests();
        QVStandardExt::ServerAppConfig::ResetForTests();
        QVStandardExt::Utiles::TimerUtil::ResetForTests();
        QVStandardExt::Localize::Localization::ResetForTests();
        QVStandardExt::Vault::StringVault::ResetForTests();
    }

private:
    std::vector<std::string> registered_;
};
