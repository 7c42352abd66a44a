/*
 * Holds the process-wide settings of the application and works out its folders, language and run
 * flags from setters, environment variables and defaults. The state sits in one AppState: strings,
 * folders and the attention handler are guarded by its mutex, while simple flags are independent
 * atomics. Data and cache folders go through ResolveFolder, which picks a path, creates it and
 * caches it until a setter changes the folder's generation. Quit and the other flag setters only
 * record a value for others to read.
 */
#include "engine/Application.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/Log.h"

#ifndef BRIMHALT_SOURCE_DIR
// Without a definition from the build, the content folder is looked for relative to the working
// directory.
#define BRIMHALT_SOURCE_DIR "."
#endif

namespace engine {
namespace {

constexpr const char* kDefaultIdentifier = "com.tavrosk.brimhalt";
constexpr const char* kDefaultVersion = "1.0";

// The player build of the machine the program was built for; a phone is chosen at run time.
constexpr RuntimePlatform kHostPlatform =
#if defined(_WIN32)
    RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    RuntimePlatform::OSXPlayer;
#else
    // A host that is neither Windows nor Apple counts as Linux.
    RuntimePlatform::LinuxPlayer;
#endif

// One configurable folder. An empty explicitPath means the fallback decides, and setters clear
// resolved so that the next request works the path out again.
struct Folder {
    std::string explicitPath;   // set by the app or a test
    std::string resolved;       // cached result, "" until first use
    std::uint64_t generation = 0;   // bumped by every setter, so a stale result is not cached
};

// The atomics are read and written one by one without the mutex, so two of them read together may
// come from different moments.
struct AppState {
    std::mutex mutex;           // guards the folders and texts below
    Folder data;
    Folder cache;
    std::string dataPath;
    std::string streamingAssetsPath;
    std::string version = kDefaultVersion;
    std::string identifier = kDefaultIdentifier;

    std::atomic<RuntimePlatform> platform{kHostPlatform};
    std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    std::atomic<bool> developmentBuild{false};
    std::atomic<int> systemLanguage{-1};   // -1: read the locale
    std::atomic<int> targetFrameRate{-1};
    std::atomic<bool> runInBackground{false};
    std::atomic<bool> focused{true};
    std::atomic<int> attentionRequests{0};
    std::function<void()> attentionHandler;   // guarded by mutex
    std::atomic<bool> quitRequested{false};
    std::atomic<int> exitCode{0};
};

// The first call builds the state; C++ guarantees that a local static is initialised once even
// when several threads arrive together.
AppState& State() {
    static AppState* state = new AppState();   // never destroyed: threads may ask at exit
    return *state;
}

// An unset variable and an empty one both come back as "", so callers fall through to the next
// choice in either case.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The user's folder for a kind of file (XDG_DATA_HOME or XDG_CACHE_HOME), with its fallback.
std::string UserFolder(const char* xdgVariable, const char* homeRelative) {
    // With HOME=/home/user, no XDG_CACHE_HOME and ".cache" as the relative part, the result is
    // /home/user/.cache/brimhalt.
    std::string base = Env(xdgVariable);
    if (base.empty()) {
        std::string home = Env("HOME");
        if (home.empty()) {
            std::error_code ec;
            auto tmp = std::filesystem::temp_directory_path(ec);
            // homeRelative is not used here, so without HOME and the XDG variables the data and
            // cache fallbacks are the same folder.
            base = (ec ? std::string("/tmp") : tmp.string());
        } else {
            base = home + "/" + homeRelative;
        }
    }
    return base + "/brimhalt";
}

// Failure is logged and not thrown, so ResolveFolder still returns the path and a later file
// operation there may fail. A folder that already exists is no error.
void EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Logger::LogError("Application : cannot create folder " + path + ": " + ec.message());
}

// BRIMHALT_DATA is taken as the folder itself, without "/brimhalt" added.
std::string DataFallback() {
    std::string env = Env("BRIMHALT_DATA");
    return env.empty() ? UserFolder("XDG_DATA_HOME", ".local/share") : env;
}

// Resolves a folder once per setting, creating it the first time. The folder is created and
// failures logged outside the lock, so a log sink may itself ask for a folder.
template <typename Fallback>
std::string ResolveFolder(Folder AppState::*member, Fallback fallback) {
    // The member pointer selects data or cache, so both share this one locking scheme.
    auto& s = State();
    std::string path;
    std::uint64_t generation;
    {
        std::lock_guard lock(s.mutex);
        Folder& folder = s.*member;
        // Once cached, the path is returned without touching the disk again; a folder deleted
        // meanwhile is not recreated.
        if (!folder.resolved.empty()) return folder.resolved;
        // The fallback runs with the mutex held and gets the state passed in. It must not call an
        // Application method that locks, since std::mutex is not recursive and the thread would
        // deadlock.
        path = folder.explicitPath.empty() ? fallback(s) : folder.explicitPath;
        generation = folder.generation;
    }
    EnsureFolder(path);
    std::lock_guard lock(s.mutex);
    Folder& folder = s.*member;
    // If a setter ran while the folder was being created, the generation differs: this caller
    // still gets the old path, but it is not cached and the next call resolves the new setting.
    // Two threads resolving at once merely create the same folder twice.
    if (folder.generation == generation) folder.resolved = path;
    return path;
}

} // namespace

// The switch has no default, so compilers can warn when a new enumerator lacks a name. "Unknown"
// is left for values outside the enum.
const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    }
    return "Unknown";
}

std::string Application::persistentDataPath() {
    return ResolveFolder(&AppState::data, [](AppState&) { return DataFallback(); });
}

void Application::SetPersistentDataPath(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The whole Folder is replaced, which drops the cached result, but the generation must carry
    // on counting. Restarting it could match the number a running ResolveFolder remembers.
    s.data = Folder{path, "", s.data.generation + 1};
    s.cache.resolved.clear();   // the cache may follow the data folder
    // Bumped as well, so a cache path being derived from the old data folder at this moment is not
    // stored. An explicit cache path stays in force.
    ++s.cache.generation;
}

std::string Application::temporaryCachePath() {
    return ResolveFolder(&AppState::cache, [](AppState& s) {
        // Reads the data folder directly, as ResolveFolder already holds the lock. After
        // SetPersistentDataPath("/srv/game") the cache is /srv/game/cache.
        if (!s.data.explicitPath.empty()) return s.data.explicitPath + "/cache";
        if (std::string env = Env("BRIMHALT_DATA"); !env.empty()) return env + "/cache";
        return UserFolder("XDG_CACHE_HOME", ".cache");
    });
}

void Application::SetTemporaryCachePath(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.cache = Folder{path, "", s.cache.generation + 1};
}

// Unlike the data and cache folders, this path is neither created nor cached: the environment is
// read again on each call that has no explicit path.
std::string Application::dataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dataPath.empty()) return s.dataPath;
    std::string env = Env("BRIMHALT_CONTENT");
    return env.empty() ? std::string(BRIMHALT_SOURCE_DIR) + "/content" : env;
}

void Application::SetDataPath(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.dataPath = path;
}

std::string Application::streamingAssetsPath() {
    {
        // The inner scope releases the mutex before dataPath() takes it again; holding it across
        // that call would deadlock.
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.streamingAssetsPath.empty()) return s.streamingAssetsPath;
    }
    return dataPath() + "/StreamingAssets";
}

void Application::SetStreamingAssetsPath(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.streamingAssetsPath = path;
}

// Starts after the program name and applies each folder as it is met, so the last one wins. On a
// false return, a folder set by an earlier argument stays set.
bool Application::ApplyCommandLine(int argc, const char* const* argv) {
    const std::string flag = "--data";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg == flag) {
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
                Logger::LogError("Application : --data needs a folder");
                return false;
            }
            // The increment skips the value, so it is not examined as an argument of its own.
            SetPersistentDataPath(argv[++i]);
        } else if (arg.rfind(flag + "=", 0) == 0) {
            // The flag is 6 characters long, so the value of "--data=/srv/game" starts at index 7,
            // after the equals sign.
            std::string value = arg.substr(flag.size() + 1);
            if (value.empty()) {
                Logger::LogError("Application : --data needs a folder");
                return false;
            }
            SetPersistentDataPath(value);
        }
    }
    return true;
}

RuntimePlatform Application::platform() { return State().platform.load(); }
void Application::SetPlatform(RuntimePlatform platform) { State().platform.store(platform); }

// Follows the platform that was set, not the host, so SetPlatform changes this answer and that of
// isMobilePlatform.
bool Application::isEditor() {
    switch (platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor: return true;
    default: return false;
    }
}

bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// Returns a copy made under the lock; a reference could be read while SetVersion is writing.
std::string Application::version() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.version;
}

void Application::SetVersion(const std::string& version) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.version = version;
}

std::string Application::identifier() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.identifier;
}

void Application::SetIdentifier(const std::string& identifier) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.identifier = identifier;
}

bool Application::isDevelopmentBuild() { return State().developmentBuild.load(); }
void Application::SetDevelopmentBuild(bool development) { State().developmentBuild.store(development); }

NetworkReachability Application::internetReachability() { return State().reachability.load(); }
void Application::SetInternetReachability(NetworkReachability r) { State().reachability.store(r); }

int Application::targetFrameRate() { return State().targetFrameRate.load(); }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate.store(fps); }
bool Application::runInBackground() { return State().runInBackground.load(); }
void Application::SetRunInBackground(bool run) { State().runInBackground.store(run); }
bool Application::isFocused() { return State().focused.load(); }
void Application::SetFocused(bool focused) { State().focused.store(focused); }

// Counts first, then calls a copy of the handler with the lock released, so the handler may use
// Application itself, even SetAttentionHandler. A handler replaced at the same moment can
// therefore still run once more, and what it captures must allow for that.
void Application::RequestAttention() {
    auto& s = State();
    s.attentionRequests.fetch_add(1);
    std::function<void()> handler;
    {
        std::lock_guard lock(s.mutex);
        handler = s.attentionHandler;
    }
    if (handler) handler();
}

int Application::attentionRequests() { return State().attentionRequests.load(); }

void Application::SetAttentionHandler(std::function<void()> handler) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.attentionHandler = std::move(handler);
}

void Application::Quit(int exitCode) {
    auto& s = State();
    // Stored before the flag, so a thread that sees quitRequested() true also reads an exit code
    // already set by Quit. When Quit is called again, the later code replaces the earlier one.
    s.exitCode.store(exitCode);
    s.quitRequested.store(true);
}

bool Application::quitRequested() { return State().quitRequested.load(); }
int Application::exitCode() { return State().exitCode.load(); }

SystemLanguage Application::LanguageOfLocale(const std::string& locale) {
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"ar", SystemLanguage::Arabic},     {"zh", SystemLanguage::Chinese},  {"da", SystemLanguage::Danish},
        {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},   {"de", SystemLanguage::German},
        {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},  {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"pl", SystemLanguage::Polish},   {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"tr", SystemLanguage::Turkish},  {"vi", SystemLanguage::Vietnamese},
    };
    // "ar_EG.UTF-8" gives "ar" and so Arabic. The match is case-sensitive, and a shorter locale
    // such as "C" finds no entry.
    const std::string code = locale.substr(0, 2);
    // Refuses longer codes that merely begin like a known one: "deu" would otherwise match "de".
    if (locale.size() > 2 && locale[2] != '_' && locale[2] != '-' && locale[2] != '.') return SystemLanguage::Unknown;
    for (const auto& [name, language] : codes)
        if (code == name) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
    const int set = State().systemLanguage.load();
    // Unknown is 0, so setting it explicitly counts as a choice and keeps the locale from being
    // read.
    if (set >= 0) return static_cast<SystemLanguage>(set);
    // The first variable that is not empty decides, even when its language is Unknown: LC_ALL=C
    // hides LANG=fr_FR.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = Env(variable);
        if (!locale.empty()) return LanguageOfLocale(locale);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(SystemLanguage language) { State().systemLanguage.store(static_cast<int>(language)); }

void Application::ResetForTests() {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Generations go up here too, so a folder being resolved during the reset is not cached
        // into the fresh state.
        s.data = Folder{"", "", s.data.generation + 1};
        s.cache = Folder{"", "", s.cache.generation + 1};
        s.dataPath.clear();
        s.streamingAssetsPath.clear();
        s.version = kDefaultVersion;
        s.identifier = kDefaultIdentifier;
    }
    s.platform.store(kHostPlatform);
    s.reachability.store(NetworkReachability::ReachableViaLocalAreaNetwork);
    s.developmentBuild.store(false);
    s.systemLanguage.store(-1);
    s.targetFrameRate.store(-1);
    s.runInBackground.store(false);
    s.focused.store(true);
    s.attentionRequests.store(0);
    s.quitRequested.store(false);
    s.exitCode.store(0);
}

namespace {
// Kept outside AppState as an atomic of its own, so reading it needs neither State() nor the
// mutex.
std::atomic<ThreadPriority> backgroundLoading{ThreadPriority::Normal};
} // namespace

ThreadPriority Application::backgroundLoadingPriority() { return backgroundLoading.load(); }
void Application::SetBackgroundLoadingPriority(ThreadPriority priority) { backgroundLoading.store(priority); }

} // namespace engine
