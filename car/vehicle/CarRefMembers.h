#pragma once
// Registers the car's tunable component types for lookup by type name.
void RegisterCarComponentTypes();
