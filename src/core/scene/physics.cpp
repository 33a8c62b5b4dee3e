#include "core/scene/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/compat/compat.h"
#include "core/scene/fields.h"
#include "core/scene/game_object.h"
#include "core/scene/scene.h"
#include "core/scene/transform.h"

namespace engine {

// The enabled colliders of active objects of one scene, kept up to date by the colliders.
class ColliderSet final : public SceneSystem {
 public:
  static constexpr int kPhase = FramePhase::Passive;
  explicit ColliderSet(Scene&) {}
  void Step(float) override {}
  std::vector<Collider*> colliders;
};

void Collider::OnEnable() { scene().System<ColliderSet>().colliders.push_back(this); }

void Collider::OnDisable() { std::erase(scene().System<ColliderSet>().colliders, this); }

void Collider::Visit(FieldVisitor& visitor) {
  Component::Visit(visitor);
  visitor.Field("center", center);
  visitor.Field("isTrigger", isTrigger);
}

namespace {

RaycastHit MakeHit(const Collider& c, const Ray& ray, float distance, glm::vec3 normal) {
  RaycastHit hit;
  hit.distance = distance;
  hit.point = ray.origin + ray.direction * distance;
  hit.normal = normal;
  hit.collider = const_cast<Collider*>(&c);
  hit.gameObject = &c.gameObject();
  hit.transform = &c.transform();
  return hit;
}

float MaxAbs(glm::vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Nearest t >= 0 where the ray meets the sphere, or -1.
float RaySphere(glm::vec3 origin, glm::vec3 dir, glm::vec3 center, float radius) {
  const glm::vec3 oc = origin - center;
  const float b = glm::dot(oc, dir);
  const float c = glm::dot(oc, oc) - radius * radius;
  if (c <= 0.0f) return 0.0f;  // starts inside
  const float h = b * b - c;
  if (h < 0.0f) return -1.0f;
  const float t = -b - std::sqrt(h);
  return t >= 0.0f ? t : -1.0f;
}

}  // namespace

namespace {

bool SameFloat(float a, float b) {
  return compat::BitCast<std::uint32_t>(a) == compat::BitCast<std::uint32_t>(b);
}

bool SameVec(glm::vec3 a, glm::vec3 b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// Whether m turns nothing and scales each axis by a factor between 1e-3 and 1e3 (in size).
bool Upright(const glm::mat4& m) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const float v = std::fabs(m[c][r]);
      if (c == r ? (v < 1e-3f || v > 1e3f) : v != 0.0f) return false;
    }
  return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
}

// False only when the ray surely misses the box [lo, hi] (or meets it only past maxDistance).
bool MayHit(const Ray& ray, float maxDistance, glm::vec3 lo, glm::vec3 hi) {
  const glm::vec3 o = ray.origin, d = ray.direction;
  float t0 = 0.0f, t1 = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0.0f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    const float inv = 1.0f / d[a];
    float ta = (lo[a] - o[a]) * inv, tb = (hi[a] - o[a]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  // t0 is along the direction as given; the hit distance is measured in world units.
  const float reach = maxDistance * (1.0f + 1e-4f) + 1e-4f;
  return !(t0 * t0 * glm::dot(d, d) > reach * reach);
}

}  // namespace

// Whether the chain kept in p is still the one from this box's transform up to the root, with
// no transform on it changed since. Read in place: this runs for every ray cast at the box.
bool BoxCollider::SamePlacement(const Placement& p) const {
  if (p.depth == 0 || !SameVec(center, p.center) || !SameVec(size, p.size)) return false;
  const Transform* t = &transform();
  for (int i = 0; i < p.depth; ++i, t = t->parent()) {
    const Placement::Link& link = p.chain[i];
    if (t != link.transform || t->changeStamp() != link.stamp) return false;
  }
  return t == nullptr;  // the root was reached where the chain ends
}

const BoxCollider::Placement& BoxCollider::Placed() const {
  Placement& p = placed_;
  if (SamePlacement(p)) return p;

  Placement::Link links[Placement::kMaxDepth];
  int depth = 0;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (depth == Placement::kMaxDepth) {
      depth = 0;  // too deep to keep: placed afresh each time
      break;
    }
    links[depth].transform = t;
    links[depth].stamp = t->changeStamp();
    ++depth;
  }
  p.depth = depth;
  for (int i = 0; i < depth; ++i) p.chain[i] = links[i];
  p.center = center;
  p.size = size;
  p.toWorld = transform().localToWorldMatrix();
  p.toLocal = glm::inverse(p.toWorld);
  p.bounded = Finite(p.toWorld) && Finite(p.toLocal);
  if (p.bounded) {
    const glm::vec3 half = size * 0.5f;
    p.lo = glm::vec3(std::numeric_limits<float>::infinity());
    p.hi = -p.lo;
    float largest = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local(corner & 1 ? center.x + half.x : center.x - half.x,
                            corner & 2 ? center.y + half.y : center.y - half.y,
                            corner & 4 ? center.z + half.z : center.z - half.z);
      const glm::vec3 world = glm::vec3(p.toWorld * glm::vec4(local, 1.0f));
      p.lo = glm::min(p.lo, world);
      p.hi = glm::max(p.hi, world);
      largest = std::max(largest, MaxAbs(world));
    }
    // Rounding in the exact test may reach a little past the box; never reject such a hit.
    const glm::vec3 widen(1e-4f * (1.0f + largest));
    p.lo -= widen;
    p.hi += widen;
    p.bounded = std::isfinite(largest);
    p.upright = p.bounded && Upright(p.toWorld);
    p.margin = 1e-3f * (1.0f + largest);
  }
  return p;
}

bool BoxCollider::Hits(const Ray& ray, float maxDistance) const {
  const Placement& placed = Placed();
  const glm::vec3 o = ray.origin;
  if (placed.upright && ray.direction == glm::vec3(0.0f, -1.0f, 0.0f)) {
    // The exact bounds, and a margin that also covers the ray's own coordinates.
    const float m = placed.margin + 1e-3f * MaxAbs(o);
    const glm::vec3 lo = placed.lo + m, hi = placed.hi - m;  // the widening is far below m
    // Above the top, the hit is as far as the drop to it; inside, at 0.
    if (o.x > lo.x && o.x < hi.x && o.z > lo.z && o.z < hi.z && o.y > lo.y &&
        std::max(o.y - placed.hi.y, 0.0f) < maxDistance - 2.0f * m)
      return true;
  }
  return Raycast(ray, maxDistance).has_value();
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Placement& placed = Placed();
  if (placed.bounded) {
    // The widening must also cover rounding of the ray's own coordinates.
    const glm::vec3 widen(1e-4f * MaxAbs(ray.origin));
    if (!MayHit(ray, maxDistance, placed.lo - widen, placed.hi + widen)) return std::nullopt;
  }
  const glm::mat4& toLocal = placed.toLocal;
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  const glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  float tMin = 0.0f, tMax = 1e30f;
  int axisHit = -1;
  float sign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
      continue;
    }
    float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tMin) {
      tMin = t1;
      axisHit = a;
      sign = s;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  // t is in local units of the ray; measure the world distance from the world point.
  const glm::vec3 localPoint = o + d * tMin;
  const glm::vec3 worldPoint = glm::vec3(placed.toWorld * glm::vec4(localPoint, 1.0f));
  const float distance = glm::length(worldPoint - ray.origin);
  if (distance > maxDistance) return std::nullopt;
  glm::vec3 normal(0.0f);
  if (axisHit >= 0) {
    normal[axisHit] = sign;
    normal = glm::normalize(transform().rotation() * normal);
  }
  return MakeHit(*this, ray, distance, normal);
}

void BoxCollider::Visit(FieldVisitor& visitor) {
  Collider::Visit(visitor);
  visitor.Field("size", size);
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
  const glm::vec3 c = transform().TransformPoint(center);
  const float r = radius * MaxAbs(transform().lossyScale());
  const float t = RaySphere(ray.origin, ray.direction, c, r);
  if (t < 0.0f || t > maxDistance) return std::nullopt;
  const glm::vec3 p = ray.origin + ray.direction * t;
  return MakeHit(*this, ray, t, t > 0.0f ? glm::normalize(p - c) : -ray.direction);
}

void SphereCollider::Visit(FieldVisitor& visitor) {
  Collider::Visit(visitor);
  visitor.Field("radius", radius);
}

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& ray, float maxDistance) const {
  const glm::vec3 scale = transform().lossyScale();
  glm::vec3 axisLocal(0.0f);
  axisLocal[direction] = 1.0f;
  float radialScale = 0.0f;
  for (int a = 0; a < 3; ++a)
    if (a != direction) radialScale = std::max(radialScale, std::fabs(scale[a]));
  const float r = radius * radialScale;
  const float half = std::max(0.0f, height * 0.5f * std::fabs(scale[direction]) - r);
  const glm::vec3 c = transform().TransformPoint(center);
  const glm::vec3 axis = glm::normalize(transform().rotation() * axisLocal);
  const glm::vec3 a = c - axis * half, b = c + axis * half;

  // Cylinder body: solve in the plane perpendicular to the axis.
  float best = -1.0f;
  const glm::vec3 oa = ray.origin - a;
  const glm::vec3 dPerp = ray.direction - axis * glm::dot(ray.direction, axis);
  const glm::vec3 oPerp = oa - axis * glm::dot(oa, axis);
  const float qa = glm::dot(dPerp, dPerp), qb = glm::dot(dPerp, oPerp),
              qc = glm::dot(oPerp, oPerp) - r * r;
  const float along0 = glm::dot(oa, axis);
  if (qc <= 0.0f && along0 >= 0.0f && along0 <= 2.0f * half) best = 0.0f;  // starts inside
  if (best < 0.0f && qa > 1e-12f) {
    const float h = qb * qb - qa * qc;
    if (h >= 0.0f) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float along = along0 + t * glm::dot(ray.direction, axis);
      if (t >= 0.0f && along >= 0.0f && along <= 2.0f * half) best = t;
    }
  }
  for (glm::vec3 cap : {a, b}) {
    const float t = RaySphere(ray.origin, ray.direction, cap, r);
    if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
  }
  if (best < 0.0f || best > maxDistance) return std::nullopt;
  const glm::vec3 p = ray.origin + ray.direction * best;
  const float along = std::clamp(glm::dot(p - a, axis), 0.0f, 2.0f * half);
  const glm::vec3 n = p - (a + axis * along);
  return MakeHit(*this, ray, best, glm::dot(n, n) > 1e-12f ? glm::normalize(n) : -ray.direction);
}

void CapsuleCollider::Visit(FieldVisitor& visitor) {
  Collider::Visit(visitor);
  visitor.Field("radius", radius);
  visitor.Field("height", height);
  visitor.Field("direction", direction);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
  Scene* scene = Scene::Current();
  if (!scene) return std::nullopt;
  return Raycast(*scene, ray, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(Scene& scene, const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
  ColliderSet* set = scene.FindSystem<ColliderSet>();
  if (!set) return std::nullopt;
  std::optional<RaycastHit> nearest;
  for (const Collider* c : set->colliders) {
    const int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    auto hit = c->Raycast(ray, nearest ? nearest->distance : maxDistance);
    if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
  }
  return nearest;
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           std::uint32_t layerMask) {
  if (glm::dot(direction, direction) < 1e-12f) return std::nullopt;
  return Raycast(Ray{origin, glm::normalize(direction)}, maxDistance, layerMask);
}

bool Physics::Hits(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                   std::uint32_t layerMask) {
  if (glm::dot(direction, direction) < 1e-12f) return false;
  Scene* scene = Scene::Current();
  ColliderSet* set = scene ? scene->FindSystem<ColliderSet>() : nullptr;
  if (!set) return false;
  // A direction of length 1 exactly (straight down, as the ground checks ask) is its own
  // normalized value: normalize would multiply it by 1 / sqrt(1).
  const float length2 = glm::dot(direction, direction);
  const Ray ray{origin, length2 == 1.0f ? direction : glm::normalize(direction)};
  for (const Collider* c : set->colliders) {
    const int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) continue;
    if (c->Hits(ray, maxDistance)) return true;
  }
  return false;
}

}  // namespace engine
