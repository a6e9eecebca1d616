/*
 * Answers overlap, point and ray questions about spheres, capsules and oriented boxes in world
 * space. Spheres and capsules are treated as a point or a segment with a radius, so most overlaps
 * become a squared core distance compared with a squared radius; two boxes use separating axes
 * instead. The public functions at the end pick the helper by shape kind. Ray directions must be
 * unit length, and touching counts as overlap.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

using V = Vector3;


float Dot(V a, V b) { return V::Dot(a, b); }
float Sq(float x) { return x * x; }

// Closest point of segment [a, b] to p, as the parameter in [0, 1].
float SegmentParam(V a, V b, V p) {
  const V ab = b - a;
  const float len2 = Dot(ab, ab);
  // A segment of no length yields 0, which avoids dividing by zero. For a = (0,0,0), b = (4,0,0),
  // p = (6,1,0) the ratio is 24 / 16 = 1.5, clamped to 1, so the closest point is b.
  return len2 <= 0 ? 0 : std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float PointSegmentDist2(V p, V a, V b) {
  const V q = a + (b - a) * SegmentParam(a, b, p);
  return (p - q).sqrMagnitude();
}

// Squared distance between segments [p1, q1] and [p2, q2] (the usual clamped solution).
float SegmentSegmentDist2(V p1, V q1, V p2, V q2) {
  // s and t are the positions along the first and second segment. Segments shrunk to a point are
  // handled first, because a and e are divisors below.
  const V d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return Dot(r, r);
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Dot(d1, d2), denom = a * e - b * b;
      // Parallel segments make denom 0; s then starts at 0 and the steps below correct it. With
      // (0,0,0)-(2,0,0) and (5,1,0)-(7,1,0), t comes out as -2.5, is set to 0, and s is recomputed
      // as 10 / 4, clamped to 1: squared distance 10.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves its segment it is pinned to that end, and s must be solved again for that
      // end, as the earlier s belonged to the unpinned t.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).sqrMagnitude();
}

// Adds up, per box axis, how far p lies beyond the half extent; a point inside or on the surface
// gives 0. With half extents of 1 and p at (3, 0.5, 2) in the box's frame the excesses are 2, none
// and 1, so the result is 5.
float PointBoxDist2(const Shape& box, V p) {
  const V d = p - box.center;
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float excess = std::fabs(Dot(d, box.axis[i])) - h[i];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// The distance from a point on the segment to a box is convex along the segment, so a
// golden-section search finds its least value.
float SegmentBoxDist2(const Shape& box, V a, V b) {
  // With this ratio one of the two inner points of the old interval is also an inner point of the
  // new one, so each step needs just one new distance. The interval falls below 1e-6 after about
  // 29 steps.
  const float g = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = PointBoxDist2(box, a + (b - a) * x1), f2 = PointBoxDist2(box, a + (b - a) * x2);
  for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
    if (f1 <= f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = PointBoxDist2(box, a + (b - a) * x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = PointBoxDist2(box, a + (b - a) * x2);
    }
  }
  // The search only samples inside the interval, so the two ends are measured separately; a least
  // value at an end is then exact.
  return std::min({f1, f2, PointBoxDist2(box, a), PointBoxDist2(box, b)});
}

// Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge crosses.
bool BoxBox(const Shape& a, const Shape& b) {
  const V t = b.center - a.center;
  const float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
  // The axis need not be unit length: the centre distance, both projected extents and the last
  // margin all grow with its length.
  const auto separated = [&](V axis) {
    const float len2 = axis.sqrMagnitude();
    if (len2 < 1e-10f) return false;  // parallel edges: covered by the face axes
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * std::fabs(Dot(a.axis[i], axis));
      rb += hb[i] * std::fabs(Dot(b.axis[i], axis));
    }
    // The small margin keeps rounding from parting boxes that touch. Two aligned cubes of half
    // extent 1 with centres 2 apart compare 2 against slightly more than 2 and still overlap.
    return std::fabs(Dot(t, axis)) > (ra + rb) * (1 + 1e-6f) + 1e-6f * std::sqrt(len2);
  };
  for (int i = 0; i < 3; ++i)
    if (separated(a.axis[i]) || separated(b.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(V::Cross(a.axis[i], b.axis[j]))) return false;
  return true;
}

// A sphere, box or capsule test with one side reduced to its core (point, segment or box).
bool CoreOverlap(const Shape& s, const Shape& o) {
  using K = Shape::Kind;
  // Each unordered pair of kinds is computed in one place and the reverse order swaps its
  // arguments. A swap puts a sphere or a capsule first where that case is handled directly, so the
  // recursion goes one level deep.
  if (s.kind == K::Sphere) {
    switch (o.kind) {
      case K::Sphere: return (s.center - o.center).sqrMagnitude() <= Sq(s.radius + o.radius);
      case K::Box: return PointBoxDist2(o, s.center) <= Sq(s.radius);
      case K::Capsule: return PointSegmentDist2(s.center, o.p0, o.p1) <= Sq(s.radius + o.radius);
    }
  }
  if (s.kind == K::Capsule) {
    switch (o.kind) {
      case K::Sphere: return CoreOverlap(o, s);
      case K::Box: return SegmentBoxDist2(o, s.p0, s.p1) <= Sq(s.radius);
      case K::Capsule: return SegmentSegmentDist2(s.p0, s.p1, o.p0, o.p1) <= Sq(s.radius + o.radius);
    }
  }
  if (o.kind == K::Box) return BoxBox(s, o);
  return CoreOverlap(o, s);
}

// Ray against a sphere; `inside` when the origin is in it.
RayHit RaySphere(V o, V d, float maxDistance, V c, float r) {
  RayHit h;
  const V m = o - c;
  // With d of unit length the hit solves t² + 2bt + cc = 0. From (-5,0,0) along +x at a unit
  // sphere at the origin, b = -5, cc = 24 and disc = 1, so t = 5 - 1 = 4.
  const float b = Dot(m, d), cc = Dot(m, m) - r * r;
  if (cc <= 0) return {true, true, 0, -d};
  // The origin is outside by now, so a direction leading away from the centre can never reach the
  // sphere.
  if (b > 0) return h;
  const float disc = b * b - cc;
  if (disc < 0) return h;
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return h;
  h.hit = true;
  h.distance = std::max(t, 0.0f);
  h.normal = (o + d * h.distance - c).normalized();
  return h;
}

// Ray against the capsule [a, b] of radius r (caps and side).
RayHit RayCapsule(V o, V d, float maxDistance, V a, V b, float r) {
  // Must come first: once the origin is known to be outside the capsule, the nearest of the cap
  // and side hits is where the ray enters it.
  if (PointSegmentDist2(o, a, b) <= r * r) return {true, true, 0, -d};
  RayHit best;
  const auto take = [&](const RayHit& h) {
    if (h.hit && !h.inside && (!best.hit || h.distance < best.distance)) best = h;
  };
  take(RaySphere(o, d, maxDistance, a, r));
  take(RaySphere(o, d, maxDistance, b, r));
  const V ab = b - a;
  const float len = ab.magnitude();
  if (len > 1e-6f) {
    const V axis = ab / len;
    const V m = o - a;
    // Removing the part along the axis turns the side into a circle in the plane across it. A ray
    // parallel to the axis has qa near 0 and can only meet the caps.
    const V dp = d - axis * Dot(d, axis), mp = m - axis * Dot(m, axis);
    const float qa = Dot(dp, dp), qb = Dot(mp, dp), qc = Dot(mp, mp) - r * r;
    const float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float along = Dot(m + d * t, axis);
      // The side counts only between the segment's ends; past them the cylinder does not exist and
      // the caps decide.
      if (t >= 0 && t <= maxDistance && along >= 0 && along <= len) {
        const V p = o + d * t;
        take({true, false, t, (p - (a + axis * along)).normalized()});
      }
    }
  }
  return best;
}

// Ray against a box given by centre, axes and half extents (slabs in the box's frame).
RayHit RayBox(V o, V d, float maxDistance, V c, const V* axis, const float* h) {
  float tmin = 0, tmax = maxDistance;
  int face = -1;
  float faceSign = 0;
  bool inside = true;
  const V rel = o - c;
  // Each axis narrows [tmin, tmax] to the stretch between its two faces, and an empty stretch is a
  // miss. At -5 along an axis with half extent 1 and direction +1, the stretch is 4 to 6; a
  // maxDistance of 3 leaves nothing.
  for (int i = 0; i < 3; ++i) {
    const float oi = Dot(rel, axis[i]), di = Dot(d, axis[i]);
    if (std::fabs(oi) > h[i]) inside = false;
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > h[i]) return {};
      continue;
    }
    float t1 = (-h[i] - oi) / di, t2 = (h[i] - oi) / di;
    // A ray going up the axis enters through the negative face, so the normal is -axis; swapped
    // times mean it goes down and enters through the positive one.
    float sign = -1;
    if (t1 > t2) std::swap(t1, t2), sign = 1;
    if (t1 > tmin) tmin = t1, face = i, faceSign = sign;
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return {};
  }
  if (inside) return {true, true, 0, -d};
  if (face < 0) return {};
  return {true, false, tmin, axis[face] * faceSign};
}

}  // namespace

Aabb Shape::bounds() const {
  switch (kind) {
    case Kind::Sphere: return {center - V{radius, radius, radius}, center + V{radius, radius, radius}};
    case Kind::Capsule: {
      const V lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z)};
      const V hi{std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z)};
      return Aabb{lo, hi}.Grown(radius);
    }
    case Kind::Box: {
      // Each world extent is the sum of the box axes' absolute components times their half
      // extents. A cube of half extent 1 turned 45° about z reaches 0.707 + 0.707 = 1.414 along x.
      V e;
      for (int i = 0; i < 3; ++i) {
        const float h = i == 0 ? half.x : i == 1 ? half.y : half.z;
        e += V{std::fabs(axis[i].x), std::fabs(axis[i].y), std::fabs(axis[i].z)} * h;
      }
      return {center - e, center + e};
    }
  }
  return {};
}

bool Overlap(const Shape& a, const Shape& b) { return CoreOverlap(a, b); }

bool ContainsPoint(const Shape& s, V p, float grow) {
  switch (s.kind) {
    case Shape::Kind::Sphere: return (p - s.center).sqrMagnitude() <= Sq(s.radius + grow);
    case Shape::Kind::Capsule: return PointSegmentDist2(p, s.p0, s.p1) <= Sq(s.radius + grow);
    case Shape::Kind::Box: return PointBoxDist2(s, p) <= Sq(grow);
  }
  return false;
}

// Sphere and capsule grow by a larger radius alone. A box grown by a sphere gets rounded edges, so
// it is put together from simpler parts.
RayHit CastRay(V o, V d, float maxDistance, const Shape& s, float grow) {
  switch (s.kind) {
    case Shape::Kind::Sphere: return RaySphere(o, d, maxDistance, s.center, s.radius + grow);
    case Shape::Kind::Capsule: return RayCapsule(o, d, maxDistance, s.p0, s.p1, s.radius + grow);
    case Shape::Kind::Box: break;
  }
  const float h[3] = {s.half.x, s.half.y, s.half.z};
  if (grow <= 0) return RayBox(o, d, maxDistance, s.center, s.axis, h);
  // A box grown by a sphere: three boxes each grown along one axis, and the twelve edges as
  // capsules of the sphere's radius (their ends are the rounded corners).
  if (PointBoxDist2(s, o) <= grow * grow) return {true, true, 0, -d};
  RayHit best;
  const auto take = [&](const RayHit& hit) {
    if (hit.hit && !hit.inside && (!best.hit || hit.distance < best.distance)) best = hit;
  };
  for (int i = 0; i < 3; ++i) {
    float g[3] = {h[0], h[1], h[2]};
    g[i] += grow;
    take(RayBox(o, d, maxDistance, s.center, s.axis, g));
  }
  // i is the edge's direction, j and k the other two axes; four sign pairs for each of three
  // directions give the twelve edges.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (int sj = -1; sj <= 1; sj += 2)
      for (int sk = -1; sk <= 1; sk += 2) {
        const V mid = s.center + s.axis[j] * (h[j] * sj) + s.axis[k] * (h[k] * sk);
        take(RayCapsule(o, d, maxDistance, mid - s.axis[i] * h[i], mid + s.axis[i] * h[i], grow));
      }
  }
  return best;
}

// `inv` holds one over each direction component, so an infinite entry means the ray does not move
// on that axis. Comparing the origin directly there avoids 0 times infinity, a NaN that would
// spoil the comparisons.
bool RayMeetsAabb(V o, V inv, float maxDistance, const Aabb& box) {
  float tmin = 0, tmax = maxDistance;
  const float os[3] = {o.x, o.y, o.z}, is[3] = {inv.x, inv.y, inv.z};
  const float lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::isinf(is[i])) {
      if (os[i] < lo[i] || os[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - os[i]) * is[i], t2 = (hi[i] - os[i]) * is[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }

  return true;
}

}  // namespace engine::physics
