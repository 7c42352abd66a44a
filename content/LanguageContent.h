#pragma once
// The launch scene "SelectLanguage" and the language chooser "select_language_gui".
namespace content {

void RegisterLanguageContent();

} // namespace content
