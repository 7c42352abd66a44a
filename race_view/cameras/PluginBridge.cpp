/*
 * Defines the shared static object reference, which starts out empty.
 */
#include "race_view/cameras/PluginBridge.h"

engine::Ref<engine::GameObject> PluginBridge::BallTransform;
