#pragma once
// Facts about the device: model, kind, memory, graphics and sensors. Defaults describe
// this machine as a desktop; everything is settable for tests.
#include <cstdint>
#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

const char* DeviceTypeName(DeviceType type);

class SystemInfo {
public:
    static std::string deviceModel();
    static void SetDeviceModel(const std::string& model);
    static DeviceType deviceType();
    static void SetDeviceType(DeviceType type);
    static std::string deviceName();
    static void SetDeviceName(const std::string& name);
    // Stable for this machine (a digest of its machine id); "" when it has none.
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(const std::string& id);
    // Changes whenever the device id may have changed (set or reset).
    static std::uint64_t DeviceIdRevision();
    static std::string operatingSystem();
    static void SetOperatingSystem(const std::string& os);

    static int systemMemorySize();      // megabytes
    static void SetSystemMemorySize(int megabytes);
    static int graphicsMemorySize();    // megabytes
    static void SetGraphicsMemorySize(int megabytes);
    static int graphicsShaderLevel();   // 30, 35, 45, 50 ...
    static void SetGraphicsShaderLevel(int level);
    static int maxTextureSize();
    static void SetMaxTextureSize(int size);
    static std::string graphicsDeviceVersion();
    static void SetGraphicsDeviceVersion(const std::string& version);
    static std::string graphicsDeviceName();
    static void SetGraphicsDeviceName(const std::string& name);
    static int processorCount();
    static void SetProcessorCount(int count);

    static bool supportsGyroscope();
    static void SetSupportsGyroscope(bool supported);
    static bool supportsAccelerometer();
    static void SetSupportsAccelerometer(bool supported);
    static bool supportsVibration();
    static void SetSupportsVibration(bool supported);

    static void ResetForTests();
};

} // namespace engine
