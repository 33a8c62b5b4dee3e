// Registers the finger-input components with the component registry.
#pragma once

namespace engine {

void RegisterFingerComponents();

}  // namespace engine
