// Registers the component types of the running restaurant: the customer spawner and the
// components without behaviour of the service, the balancing tables, the start-up scene's
// analytics component and the staff spawner.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterRestaurantComponents(engine::ComponentRegistry& registry);
}
