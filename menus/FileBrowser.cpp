/*
 * Shows a folder tree as a scrolling column of buttons and plays the sound file whose button is
 * pressed. OnStart reads the working directory, and deeper folders are read when they are first
 * opened, so the tree grows one level at a time. On each GUI pass Rows measures the open part of
 * the tree for the scroll view and DrawFolder draws the same rows, so the two must agree on what
 * is visible. A file button starts the playAudio routine, which loads the file through a web
 * request and hands the clip to an audio source on this object.
 */
#include "menus/FileBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/Debug.h"
#include "engine/NumberText.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/GUI.h"

namespace fs = std::filesystem;

engine::Ref<FileBrowser> FileBrowser::instance;

namespace {

std::string LastPart(const std::string& path) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    // A path that ends in a separator has an empty file name, so the parent's name is used:
    // "/music/" gives "music".
    return name.empty() ? p.parent_path().filename().string() : name;
}

// The path as a file address: bytes outside the plain set percent-encoded.
std::string FileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The byte is taken unsigned so that values above 127 still give indexes from 0 to 15 into
    // hex. A space, 0x20, becomes "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// Glob with "*" (any run) and "?" (one character), case-sensitive.
bool Glob(const char* p, const char* s) {
    // The last star seen and the place in the name where its run currently ends; a mismatch goes
    // back to them instead of failing.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s) {
        if (*p == '?' || *p == *s) {
            ++p;
            ++s;
        } else if (*p == '*') {
            star = p++;
            resume = s;
        } else if (star) {
            // Lets the star swallow one more character and tries the rest of the pattern again.
            // For "*.mp3" against "a.b.mp3", the first dot fails at "b", the star grows to "a.b",
            // and the second dot then matches to the end.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    // The name is used up here, so what is left of the pattern may only be stars.
    return *p == '\0';
}

} // namespace

FileBrowser::Folder::Folder(std::string p, std::vector<std::string> pats) : path(std::move(p)), patterns(std::move(pats)) {}

bool FileBrowser::Matches(const std::string& pattern, const std::string& name) { return Glob(pattern.c_str(), name.c_str()); }

std::vector<std::string> FileBrowser::getFiles(const std::string& path, const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error-code forms keep an unreadable folder from throwing: the loop ends, a warning is
    // logged, and the names gathered so far are still used.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind)) names.push_back(it->path().filename().string());
    }
    if (ec) Debug::LogWarning("Cannot list " + path + ": " + ec.message());
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    // Patterns form the outer loop, so the result is grouped by pattern and sorted by name within
    // each group: "b.mp3" comes before "a.wav" when "*.mp3" is listed first. A name that matches
    // two patterns appears twice.
    for (const std::string& pattern : patterns)
        for (const std::string& name : names)
            if (Matches(pattern, name)) files.push_back((fs::path(path) / name).string());
    return files;
}

// Reads one level: the matching files and the direct subfolders, which stay unfilled until opened.
// The files are replaced but the subfolders are appended, so a second call would list them twice;
// DrawFolder checks filled before calling.
void FileBrowser::Folder::Fill() {
    Debug::Log("Fill Start");
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    files = getFiles(path, patterns);
    std::vector<std::string> subs;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind)) subs.push_back(it->path().string());
        else if (kind) Debug::LogException(std::system_error(kind, it->path().string()));
    }
    std::sort(subs.begin(), subs.end());
    for (const std::string& sub : subs) {
        // A folder that cannot be read is left out of the tree.
        std::error_code open;
        // Opened just to learn whether the folder can be read; its contents are not looked at
        // here.
        fs::directory_iterator probe(sub, open);
        if (open) {
            Debug::LogException(std::system_error(open, sub));
            continue;
        }
        // The subfolder takes over the patterns, so the same kinds of file are listed at every
        // depth.
        folders.emplace_back(sub, patterns);
    }
    filled = true;
    Debug::Log("Fill End ,tooks " + engine::NumberText::FormatFixed(engine::Time::realtimeSinceStartupAsDouble() - started, 2));
}

// Collects files from the folders read so far, this folder's first and then each filled
// subfolder's; it does not read the disk.
void FileBrowser::Folder::GetFiles(std::vector<std::string>& list) const {
    list.insert(list.end(), files.begin(), files.end());
    for (const Folder& folder : folders)
        if (folder.filled) folder.GetFiles(list);
}

FileBrowser::FileBrowser() { RegisterRoutine("playAudio", &FileBrowser::playAudio); }

void FileBrowser::OnStart() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    currentDirectory = Folder(here.string(), {"*.mp3", "*.wav", "*.ogg"});
    currentDirectory.Fill();
}

// Counts the rows DrawFolder needs: one for the folder itself and, when open, those of its
// subfolders and files. An open folder with 2 closed subfolders and 3 files takes 1 + 2 + 3 = 6
// rows, or 450 pixels at 75 each.
int FileBrowser::Rows(const Folder& folder) const {
    int rows = 1;
    if (!folder.expanded) return rows;
    for (const Folder& sub : folder.folders) rows += Rows(sub);
    return rows + static_cast<int>(folder.files.size());
}

void FileBrowser::DrawFolder(Folder& folder, float indent, float& y) {
    // The state before the button is handled. The scroll view's height was measured with it, so a
    // folder opened in this pass shows its contents from the next pass on.
    const bool wasOpen = folder.expanded;
    if (engine::GUI::Button(engine::Rect(indent, y, kButtonWidth, kRowHeight), engine::GUIContent(LastPart(folder.path)))) {
        folder.expanded = !folder.expanded;
        if (folder.expanded && !folder.filled) folder.Fill();
    }
    // y is shared by the whole recursion and moves down one row per button, which places each item
    // below everything drawn before it.
    y += kRowHeight;
    if (!wasOpen || !folder.expanded) return;
    for (Folder& sub : folder.folders) DrawFolder(sub, indent + kIndent, y);
    for (const std::string& file : folder.files) {
        if (engine::GUI::Button(engine::Rect(indent + kIndent, y, kButtonWidth, kRowHeight), engine::GUIContent(LastPart(file)))) {
            // Stops a load that is still under way, so that an earlier pick cannot start playing
            // after a later one.
            StopRoutine("playAudio");
            StartRoutine("playAudio", engine::Value(file));
        }
        y += kRowHeight;
    }
}

void FileBrowser::OnImmediateGui() {
    const engine::Rect area = viewArea.width > 0.0f ? viewArea
                                                    : engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                                                   static_cast<float>(engine::Screen::height()));
    const float height = static_cast<float>(Rows(currentDirectory)) * kRowHeight;
    // The content is 20 pixels narrower than the area but at least one button wide: an area of
    // 1280 gives 1260, and one of 150 gives 200.
    const engine::Rect view(0.0f, 0.0f, std::max(area.width - 20.0f, kButtonWidth), height);
    scrollPos = engine::GUI::BeginScrollView(area, scrollPos, view);
    float y = 0.0f;
    DrawFolder(currentDirectory, 0.0f, y);
    engine::GUI::EndScrollView();
}

// The path is taken by value because the routine outlives the call that starts it and still uses
// the path after the wait.
engine::Routine FileBrowser::playAudio(std::string path) {
    auto request = engine::WebRequest::GetAudioClip(FileUrl(path));
    co_await request->Send();
    std::shared_ptr<engine::AudioClip> clip = request->error().empty() ? request->audioClip() : nullptr;
    if (!request->error().empty()) {
        Debug::LogError(request->error());
        co_return;
    }
    // The request succeeded but gave no clip, which is reported apart from a failed request.
    if (!clip) {
        Debug::LogError("The file " + path + " does not decode");
        co_return;
    }
    Debug::Log("Loaded file successfuly");
    auto* source = GetComponent<engine::AudioSource>();
    // The source is added on first use and found again by later plays, so a new clip replaces the
    // one before it.
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->Play();
}
