#pragma once
// The folder tree below the working directory as indented buttons, the sound files of each
// opened folder, and a file's button plays it. Kept across scene loads.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class FileBrowser : public engine::Behaviour {
public:
    static constexpr float kRowHeight = 75.0f;
    static constexpr float kButtonWidth = 200.0f;
    static constexpr float kIndent = 40.0f;

    struct Folder {
        std::string path;
        std::vector<std::string> files;
        std::vector<Folder> folders;
        std::vector<std::string> patterns;
        bool expanded = false;
        bool filled = false;

        Folder() = default;
        Folder(std::string path, std::vector<std::string> patterns);
        void Fill();
        void GetFiles(std::vector<std::string>& list) const;
    };

    static engine::Ref<FileBrowser> instance;

    FileBrowser();

    Folder currentDirectory;
    engine::Vector2 scrollPos;
    // Where the tree's scroll view sits on screen (GUI pixels; empty: the whole screen).
    engine::Rect viewArea;

    // Files directly in path matching each pattern in turn (simple case-sensitive globs).
    static std::vector<std::string> getFiles(const std::string& path, const std::vector<std::string>& patterns);
    static bool Matches(const std::string& pattern, const std::string& name);
    engine::Routine playAudio(std::string path);

    void OnStart() override;
    void OnImmediateGui() override;

private:
    int Rows(const Folder& folder) const;
    void DrawFolder(Folder& folder, float indent, float& y);
};
