#pragma once
// Sends the engine's stored crash reports to the information server, one post a report, and
// removes each one the server accepted; or hands the first to the crash-reporting service.
#include <string>

#include "engine/Behaviour.h"
#include "engine/CrashReports.h"
#include "engine/WebRequest.h"

class CrashReportUpload : public engine::Behaviour {
public:
    void UploadToServers();
    // UploadToServers unless the server configuration stored "CrashUpload" 0 (default 1).
    void UploadWhenAllowed();
    engine::Routine UploadCrashReports();
    engine::Routine UploadReport(engine::StoredCrashReport report);
    void UploadCrashReportToHalvori();
    // Null reports "CrashReport -- TestReport".
    void UploadReportToHalvori(const engine::StoredCrashReport* report);

    // The report's form, in the order the server reads it.
    static engine::WebForm Form(const engine::StoredCrashReport& report);
    static std::string Url();
};
