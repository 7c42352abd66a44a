#pragma once
// The garage's about page "AboutPage" and its credits screen "Player Credits ".
namespace content {

void RegisterAboutPages();

} // namespace content
