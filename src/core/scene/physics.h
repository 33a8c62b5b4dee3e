// Colliders and ray casts.
//
// A collider takes its layer from its object. Ray casts see colliders that are enabled and whose
// objects are active, and return the nearest hit.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "core/scene/component.h"

namespace engine {

class Scene;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Collider;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
};

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};  // in the object's local space
  bool isTrigger = false;

  // The distance along ray (unit direction) to this collider's surface, if it is hit within
  // maxDistance. A ray starting inside hits at distance 0.
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
  // Raycast(ray, maxDistance).has_value(), which a collider may answer more cheaply.
  virtual bool Hits(const Ray& ray, float maxDistance) const {
    return Raycast(ray, maxDistance).has_value();
  }
  void Visit(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.0f};
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  // A ray straight down from well inside the top of an unturned box (the ground below a
  // walker) is a hit without the exact test; anything near an edge takes the exact test.
  bool Hits(const Ray& ray, float maxDistance) const override;
  void Visit(FieldVisitor& visitor) override;

 private:
  // The box's world placement and bounds, kept from one ray cast to the next for as long as
  // every transform from its object up to the root keeps its change stamp (and the box its
  // center and size): anything that moves, turns, rescales or reparents it, or any parent,
  // changes a stamp.
  struct Placement {
    static constexpr int kMaxDepth = 6;  // deeper hierarchies are not kept
    struct Link {
      const Transform* transform = nullptr;
      std::uint64_t stamp = 0;  // its changeStamp() when the placement was worked out
    };
    int depth = 0;  // 0: nothing kept
    Link chain[kMaxDepth];
    glm::vec3 center{0.0f}, size{0.0f};
    glm::mat4 toWorld{1.0f}, toLocal{1.0f};
    bool bounded = false;          // false when the placement is not finite: no bounds test
    glm::vec3 lo{0.0f}, hi{0.0f};  // world bounds of the box, widened a little
    // Unturned (axes along the world's, each scaled between 1e-3 and 1e3): the box is then
    // exactly [lo, hi] less the widening, and `margin` is far above any rounding of the exact
    // test near it.
    bool upright = false;
    float margin = 0.0f;
  };
  bool SamePlacement(const Placement& p) const;
  const Placement& Placed() const;
  mutable Placement placed_;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  void Visit(FieldVisitor& visitor) override;
};

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the axis of the capsule: 0 x, 1 y, 2 z
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
  void Visit(FieldVisitor& visitor) override;
};

class Physics {
 public:
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  // The nearest hit of an enabled collider of an active object, in the current scene, whose
  // layer is in layerMask (bit n for layer n), within maxDistance.
  static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance = 1e30f,
                                           std::uint32_t layerMask = kAllLayers);
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e30f,
                                           std::uint32_t layerMask = kAllLayers);
  // The same in a given scene.
  static std::optional<RaycastHit> Raycast(Scene& scene, const Ray& ray, float maxDistance = 1e30f,
                                           std::uint32_t layerMask = kAllLayers);
  // Whether the ray hits any such collider: the answer of Raycast(...).has_value(), found with
  // the first hit instead of the nearest (cheap when a large collider, such as the floor, is
  // among the first ones switched on).
  static bool Hits(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1e30f,
                   std::uint32_t layerMask = kAllLayers);
};

}  // namespace engine
