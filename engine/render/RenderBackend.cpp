/*
 * Holds one process-wide backend pointer in a function-local static, so it is ready at first use.
 */
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
RenderBackend*& Slot() {
    static RenderBackend* current = nullptr;
    return current;
}
} // namespace

RenderBackend* RenderBackend::Current() { return Slot(); }
void RenderBackend::SetCurrent(RenderBackend* backend) { Slot() = backend; }

} // namespace engine
