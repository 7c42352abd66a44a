#pragma once
// The interface theme's fonts and pictures ("theme1/HD/..."), the shipped preference defaults
// ("configFile") with their manager in the first scene, and the label transforms.
namespace content {

void RegisterLocalizedContent();

} // namespace content
