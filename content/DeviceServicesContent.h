#pragma once
// The device services the splash scene starts once per run: crash reporting and the uploads
// made at the run's first garage load.

namespace engine {
class GameObject;
}

namespace content {

// Adds "CrashLog" (with its CrashReport), "CrashReportUpload" and the first-garage uploads.
void BuildDeviceServiceManagers();
// Before the first scene: the stand-ins get their addresses, "FirebaseCM" and the toast are made.
void RegisterDeviceServices();

} // namespace content
