#pragma once
// The running application: its folders, platform, build facts and run-state flags.
// A plain static class; the app configures it at start, tests through the setters.
#include <functional>
#include <string>

namespace engine {

enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// The device's display language.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    Danish,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Polish,
    Russian,
    Spanish,
    Turkish,
    Vietnamese,
};

const char* RuntimePlatformName(RuntimePlatform platform);

// The priority of background loading threads.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

class Application {
public:
    // Folders. The data folder: SetPersistentDataPath (the app's --data DIR), else
    // BRIMHALT_DATA, else $XDG_DATA_HOME/brimhalt, else $HOME/.local/share/brimhalt.
    // It and the cache folder are created on first use. Safe from any thread.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);   // "" goes back to the default
    // SetTemporaryCachePath, else <data>/cache when the data folder was given explicitly
    // (--data, BRIMHALT_DATA), else $XDG_CACHE_HOME/brimhalt or $HOME/.cache/brimhalt.
    static std::string temporaryCachePath();
    static void SetTemporaryCachePath(const std::string& path);
    // Shipped content: SetDataPath, else BRIMHALT_CONTENT, else the source tree's content/.
    static std::string dataPath();
    static void SetDataPath(const std::string& path);
    // Folder (or URL) of the shipped asset bundles; by default dataPath() + "/StreamingAssets".
    static std::string streamingAssetsPath();
    static void SetStreamingAssetsPath(const std::string& path);   // "" goes back to the default

    // Reads "--data DIR" (or "--data=DIR") into SetPersistentDataPath; other arguments are
    // left for the caller. False when --data has no value.
    static bool ApplyCommandLine(int argc, const char* const* argv);

    // The host's desktop player (LinuxPlayer on Linux) unless set, e.g. to a phone.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor();            // only on the editor platforms
    static bool isMobilePlatform();    // Android and IPhonePlayer

    static std::string version();
    static void SetVersion(const std::string& version);
    static std::string identifier();   // bundle identifier
    static void SetIdentifier(const std::string& identifier);
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // SetSystemLanguage, else the desktop's locale (LC_ALL, LC_MESSAGES, LANG: "ar_EG.UTF-8").
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    // The language of a locale name by its leading ISO 639-1 code; Unknown when none matches.
    static SystemLanguage LanguageOfLocale(const std::string& locale);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    static int targetFrameRate();      // -1: the platform's default
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static bool isFocused();
    static void SetFocused(bool focused);   // the backend reports focus changes
    // Asks the player to look: the desktop window flashes in the task bar. Every call is
    // counted; without a window (headless) counting is all it does.
    static void RequestAttention();
    static int attentionRequests();
    // The window's flasher, set while a window is open ({} when none).
    static void SetAttentionHandler(std::function<void()> handler);

    // Asks the frame loop to end the run; it reads quitRequested() after each frame.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    static ThreadPriority backgroundLoadingPriority();   // Normal unless set
    static void SetBackgroundLoadingPriority(ThreadPriority priority);

    static void ResetForTests();
};

} // namespace engine
