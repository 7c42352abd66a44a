#pragma once
// What both online set-ups fit on the local car once it exists.
class GameSession;
namespace engine { class GameObject; }

namespace online_car {

// With nitro owned ("NOS" above "ConsumedNos") and a "nostank" child: a copy of the
// "NOS_kit" template under the tank, at the template's own local pose; loaded in the
// background on the session.
void FitNitroKit(GameSession* session, engine::GameObject* car);
// The car's animations start; airborne, wheelie and donut counters (kept on the session)
// and, with "DriftBehaviour" on, the drift behaviour.
void AddCarCounters(GameSession* session);

} // namespace online_car
