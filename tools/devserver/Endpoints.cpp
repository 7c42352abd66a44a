#include "tools/devserver/Endpoints.h"

namespace devserver {

void RegisterEndpoints(Router& router, StateStore& state) {
    RegisterStartupEndpoints(router, state);
}

} // namespace devserver
