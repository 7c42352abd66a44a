#include "engine/PlayerPrefs.h"

#include <atomic>
#include <mutex>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/PrefsFile.h"

namespace engine {
namespace {

using Value = PrefValue;

struct Store {
    std::mutex mutex;           // guards everything below
    bool loaded = false;
    bool dirty = false;         // changed since the last good write (or the file was bad)
    std::string path;           // where this store was loaded from and is saved to
    PrefMap values;
    std::mutex saveMutex;       // one writer at a time, in the order of their snapshots
};

std::atomic<std::uint64_t> g_prefsRevision{1};

void Touch() { g_prefsRevision.fetch_add(1, std::memory_order_relaxed); }

Store& State() {
    static Store* store = new Store();   // never destroyed: writer threads may save at exit
    return *store;
}

// Loads the file on first access. The file is read, and failures logged, outside the lock,
// so a log sink may itself use the store; when two threads race, one result is kept and
// only that one is reported.
void EnsureLoaded(Store& s) {
    {
        std::lock_guard lock(s.mutex);
        if (s.loaded) return;
    }
    const std::string path = PlayerPrefs::FilePath();
    std::string text;
    std::string error;
    PrefMap values;
    if (AtomicFile::ReadAll(path, text) && !PrefsFile::Parse(text, values, error)) {
        // a missing file is simply empty; read failures were logged by ReadAll
        error = "PlayerPrefs : " + path + " is corrupted (" + error + "), starting empty";
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.loaded) return;
        s.loaded = true;
        s.path = path;
        s.values = std::move(values);
        s.dirty = !error.empty();   // the next Save replaces a bad file
        Touch();
    }
    if (!error.empty()) Logger::LogError(error);
}

// Runs fn on the loaded store under its lock.
template <typename Fn>
auto WithStore(Fn fn) {
    auto& s = State();
    for (;;) {
        EnsureLoaded(s);
        std::lock_guard lock(s.mutex);
        if (s.loaded) return fn(s);   // else a reset came between; load again
    }
}

void Set(const std::string& key, Value value) {
    WithStore([&](Store& s) {
        s.values[key] = std::move(value);
        s.dirty = true;
        Touch();
    });
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    return WithStore([&](Store& s) -> T {
        auto it = s.values.find(key);
        if (it == s.values.end()) return defaultValue;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    });
}

} // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/" + kFileName; }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }

bool PlayerPrefs::HasKey(const std::string& key) {
    return WithStore([&](Store& s) { return s.values.count(key) != 0; });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    WithStore([&](Store& s) {
        if (s.values.erase(key) != 0) {
            s.dirty = true;
            Touch();
        }
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([&](Store& s) {
        if (!s.values.empty()) s.dirty = true;
        s.values.clear();
        Touch();
    });
}

bool PlayerPrefs::Save() {
    auto& s = State();
    std::lock_guard saveLock(s.saveMutex);
    std::string path;
    std::string text;
    bool needed = WithStore([&](Store& st) {
        if (!st.dirty) return false;
        path = st.path;
        text = PrefsFile::Serialize(st.values);
        st.dirty = false;   // changes made while writing mark it again
        return true;
    });
    if (!needed) return true;
    if (AtomicFile::Write(path, text)) return true;
    std::lock_guard lock(s.mutex);
    if (s.path == path) s.dirty = true;   // try again on the next Save
    return false;
}

void PlayerPrefs::ResetForTests() {
    auto& s = State();
    std::lock_guard saveLock(s.saveMutex);
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.dirty = false;
    Touch();
    s.path.clear();
    s.values.clear();
}

std::uint64_t PlayerPrefs::Revision() { return g_prefsRevision.load(std::memory_order_relaxed); }

} // namespace engine
