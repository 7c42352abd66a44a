#pragma once
// The career menu: arenas, modes, time-trial difficulties, paths, a score panel and the go
// button of the older main menu, reached from the garage's "Career" entry.

namespace content {

// Registers the scene "career_menu", its item templates and the garage entry.
void RegisterCareerMenu();

} // namespace content
