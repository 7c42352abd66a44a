#include "startup/CrashReportUpload.h"

#include <optional>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/EngineVersion.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "engine/WallClock.h"
#include "platform/CrashReporting.h"
#include "startup/PostCrashReply.h"

std::string CrashReportUpload::Url() { return ConfigFile::InformationServer() + "post_crash.jsp"; }

engine::WebForm CrashReportUpload::Form(const engine::StoredCrashReport& report) {
    const std::string user = ConfigFile::UserId();
    engine::WebForm form;
    form.AddField("userID", user.empty() ? "emptyId" : user);
    form.AddField("device_type", engine::SystemInfo::deviceModel());
    form.AddField("text", report.text);
    form.AddField("time", engine::WallClock::ToLocalTime(report.time).ToGeneralString());
    form.AddField("platform", engine::RuntimePlatformName(engine::Application::platform()));
    form.AddField("buildVersion", GameConfig::bundleVersion());
    form.AddField("engineVersion", engine::kEngineVersion);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    return form;
}

void CrashReportUpload::UploadToServers() {
    Debug::Log("UploadToServers");
    StartRoutine(UploadCrashReports());
}

void CrashReportUpload::UploadWhenAllowed() {
    if (engine::PlayerPrefs::GetInt("CrashUpload", 1) == 1) UploadToServers();
}

engine::Routine CrashReportUpload::UploadCrashReports() {
    Debug::Log("UploadCrashReports");
    const auto reports = engine::CrashReports::List();
    Debug::Log("Uploading Crash Reports Server count : " + std::to_string(reports.size()));
    for (const auto& report : reports) {
        if (report.text.empty()) engine::CrashReports::Remove(report);
        else co_await UploadReport(report);
    }
    Debug::Log("UploadCrashReports done");
}

engine::Routine CrashReportUpload::UploadReport(engine::StoredCrashReport report) {
    auto request = RequestManager::Get(Url(), Form(report));
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::Log("CrashReportUpload : " + request->error());
        co_return;
    }
    const std::optional<PostCrashReply> reply = ReadReply<PostCrashReply>(*request);
    if (!reply) {
        Debug::Log("CrashReportUploader : reply is null!!!");
        co_return;
    }
    if (!reply->Error.empty()) {
        Debug::Log("CrashReportUploader : " + reply->Error);
        co_return;
    }
    Debug::Log("report uploaded successfully, now removing it locally");
    engine::CrashReports::Remove(report);
}

void CrashReportUpload::UploadCrashReportToHalvori() {
    const auto reports = engine::CrashReports::List();
    Debug::Log("Uploading Crash Reports count : " + std::to_string(reports.size()));
    for (const auto& report : reports) {
        if (report.text.empty()) continue;
        UploadReportToHalvori(&report);
        return;
    }
    engine::CrashReports::RemoveAll();
}

void CrashReportUpload::UploadReportToHalvori(const engine::StoredCrashReport* report) {
    platform::CrashReporting::ReportError("CrashReport -- " + (report ? report->text : std::string("TestReport")));
}
