/*
 * Answers questions about the device from one process-wide record. The first access fills the
 * record by asking the system for its host name, machine id, OS, memory and core count, and takes
 * fixed defaults for the rest. Setters overwrite single fields, and ResetForTests asks the system
 * again. A revision counter beside the record lets callers notice that the device id may have
 * changed without comparing strings.
 */
#include "engine/SystemInfo.h"

#include <cstdio>
#include <thread>

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/AtomicFile.h"

namespace engine {
namespace {

// The strings without a default, the system memory and the core count are filled by
// MachineDefaults; the other fields keep the values given here until a setter changes them.
struct Info {
    std::string deviceModel = "PC";
    DeviceType deviceType = DeviceType::Desktop;
    std::string deviceName;
    std::string deviceUniqueIdentifier;
    std::string operatingSystem;
    int systemMemorySize = 0;
    int graphicsMemorySize = 1024;
    int graphicsShaderLevel = 50;
    int maxTextureSize = 8192;
    std::string graphicsDeviceVersion = "OpenGL 3.3";
    std::string graphicsDeviceName = "Software Rasterizer";
    int processorCount = 1;
    bool supportsGyroscope = false;
    bool supportsAccelerometer = false;
    bool supportsVibration = false;
};

std::string HostName() {
    char name[256] = {};
    // The buffer is zeroed and its last byte kept out of the call, so a name cut short by
    // gethostname still ends in a terminator.
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

std::string OperatingSystem() {
    struct utsname u {};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int MemoryMegabytes() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, because the byte count can exceed a 32-bit long. For example,
    // 4194304 pages of 4096 bytes are 17179869184 bytes, which gives 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The machine id is not handed out raw; a digest of it, salted with our name, is.
std::string UniqueIdentifier() {
    std::string machineId;
    // An unreadable file and one holding nothing but trailing newlines or spaces both give an
    // empty identifier. The trimming below keeps a final newline from changing the digest.
    if (!AtomicFile::ReadAll("/etc/machine-id", machineId)) return {};
    while (!machineId.empty() && (machineId.back() == '\n' || machineId.back() == ' ')) machineId.pop_back();
    if (machineId.empty()) return {};
    // The prefix is part of what is hashed, so changing it would give each machine a different
    // identifier.
    const std::string input = "brimhalt-device:" + machineId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    // Room for two hex digits and the terminator that snprintf writes.
    char byte[3];
    // Each byte adds two digits and the loop stops at 40, so the identifier uses the first 20 of
    // the 32 bytes in a SHA-256 digest.
    for (unsigned int i = 0; i < length && hex.size() < 40; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

Info MachineDefaults() {
    Info info;
    info.deviceName = HostName();
    info.deviceUniqueIdentifier = UniqueIdentifier();
    info.operatingSystem = OperatingSystem();
    info.systemMemorySize = MemoryMegabytes();
    // The standard lets hardware_concurrency return 0 when the count is unknown; 1 is reported
    // then.
    unsigned cores = std::thread::hardware_concurrency();
    info.processorCount = cores > 0 ? static_cast<int>(cores) : 1;
    return info;
}

// The static is initialised on the first call, so that call, whether from a getter or a setter,
// pays for the file read and system queries.
Info& State() {
    static Info info = MachineDefaults();
    return info;
}

} // namespace

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
    case DeviceType::Unknown: return "Unknown";
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
    }
    // Reached when the value matches no enumerator, such as one cast from an out-of-range integer.
    return "Unknown";
}

std::string SystemInfo::deviceModel() { return State().deviceModel; }
void SystemInfo::SetDeviceModel(const std::string& model) { State().deviceModel = model; }
DeviceType SystemInfo::deviceType() { return State().deviceType; }
void SystemInfo::SetDeviceType(DeviceType type) { State().deviceType = type; }
std::string SystemInfo::deviceName() { return State().deviceName; }
void SystemInfo::SetDeviceName(const std::string& name) { State().deviceName = name; }
std::string SystemInfo::deviceUniqueIdentifier() { return State().deviceUniqueIdentifier; }
namespace {
// Starts at 1, so a cache that remembers 0 as its last seen revision treats the first read as a
// change.
std::uint64_t g_deviceIdRevision = 1;
} // namespace

// The revision rises even when the new id equals the old one, so a changed revision means the id
// may differ, not that it does.
void SystemInfo::SetDeviceUniqueIdentifier(const std::string& id) {
    State().deviceUniqueIdentifier = id;
    ++g_deviceIdRevision;
}
std::uint64_t SystemInfo::DeviceIdRevision() { return g_deviceIdRevision; }
std::string SystemInfo::operatingSystem() { return State().operatingSystem; }
void SystemInfo::SetOperatingSystem(const std::string& os) { State().operatingSystem = os; }

int SystemInfo::systemMemorySize() { return State().systemMemorySize; }
void SystemInfo::SetSystemMemorySize(int megabytes) { State().systemMemorySize = megabytes; }
int SystemInfo::graphicsMemorySize() { return State().graphicsMemorySize; }
void SystemInfo::SetGraphicsMemorySize(int megabytes) { State().graphicsMemorySize = megabytes; }
int SystemInfo::graphicsShaderLevel() { return State().graphicsShaderLevel; }
void SystemInfo::SetGraphicsShaderLevel(int level) { State().graphicsShaderLevel = level; }
int SystemInfo::maxTextureSize() { return State().maxTextureSize; }
void SystemInfo::SetMaxTextureSize(int size) { State().maxTextureSize = size; }
std::string SystemInfo::graphicsDeviceVersion() { return State().graphicsDeviceVersion; }
void SystemInfo::SetGraphicsDeviceVersion(const std::string& version) { State().graphicsDeviceVersion = version; }
std::string SystemInfo::graphicsDeviceName() { return State().graphicsDeviceName; }
void SystemInfo::SetGraphicsDeviceName(const std::string& name) { State().graphicsDeviceName = name; }
int SystemInfo::processorCount() { return State().processorCount; }
void SystemInfo::SetProcessorCount(int count) { State().processorCount = count; }

bool SystemInfo::supportsGyroscope() { return State().supportsGyroscope; }
void SystemInfo::SetSupportsGyroscope(bool supported) { State().supportsGyroscope = supported; }
bool SystemInfo::supportsAccelerometer() { return State().supportsAccelerometer; }
void SystemInfo::SetSupportsAccelerometer(bool supported) { State().supportsAccelerometer = supported; }
bool SystemInfo::supportsVibration() { return State().supportsVibration; }
void SystemInfo::SetSupportsVibration(bool supported) { State().supportsVibration = supported; }

// Setter overrides are lost and the machine is queried afresh. The id is replaced too, hence the
// new revision.
void SystemInfo::ResetForTests() {
    State() = MachineDefaults();
    ++g_deviceIdRevision;
}

} // namespace engine
