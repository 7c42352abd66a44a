#pragma once

namespace content {

// "Boot": the placeholder first scene until the start-up flow has its own.
void RegisterBootScene();

} // namespace content
