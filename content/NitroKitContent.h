#pragma once
// The session car's "nostank" mount on the boot lid and the "NOS_kit" template fitted there
// when the player owns nitro: two blue bottles strapped across the boot.
namespace engine { class GameObject; }

namespace content {

void AddNitroTank(engine::GameObject* car);
void RegisterNitroKit();

} // namespace content
