/*
 * Logs an error whenever the component is activated.
 */
#include "ui/LocalizedImage.h"

#include "core/Debug.h"

void LocalizedImage::OnActivated() { Debug::LogError("THIS IS USED", this); }
