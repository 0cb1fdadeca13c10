// While alive, the simulated host's override of the current user's
// registry is refused, as a system that denies it would
// (refused_registry_override.cpp replaces fxhost's at link time).
#pragma once

class RefusedRegistryOverride {
 public:
  RefusedRegistryOverride();
  ~RefusedRegistryOverride();
  RefusedRegistryOverride(const RefusedRegistryOverride&) = delete;
  RefusedRegistryOverride& operator=(const RefusedRegistryOverride&) = delete;
};
