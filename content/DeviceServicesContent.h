#pragma once
// The device services the splash scene starts once per run: crash reporting and the uploads
// made at the run's first garage load.

namespace engine {
class GameObject;
}

namespace content {

// Adds "CrashLog" (with its CrashReport), "CrashReportUpload" and the first-garage uploads.
void BuildDeviceServiceManagers();

} // namespace content
