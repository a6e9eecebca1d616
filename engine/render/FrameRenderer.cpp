/*
 * Turns cameras, scene renderers and UI canvases into triangles and has them rasterized into the
 * screen or a render texture. Points go from world space through a Projector into camera space,
 * are cut at the near plane for perspective views, and reach a DrawList as pixel vertices through
 * EmitTriangles. Run executes the shared list and empties it, so one camera's drawing is finished
 * before the next records. The State behind S() carries that list, the planes and the clear
 * bookkeeping between calls. DrawCamera or DrawScreen may come first in a frame, as
 * ClearScreenOnce serves both, but DrawScreen must end it because it arms the next clear.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/Scene.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/CanvasDraws.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderPhase.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/SortingLayer.h"

namespace engine::render {

namespace {

// Lives on between frames so the vectors can reuse their memory. The planes keep their old
// contents as well, so a clear must be recorded, or known to be needless, before anything is
// tested against them.
struct State {
  // 0 makes Run ask DefaultBands for a count that suits the surface height.
  int bands = 0;
  std::unordered_set<std::int64_t> warned;  // objects already reported as empty
  std::vector<std::uint8_t> stencil;
  std::vector<std::uint32_t> depth;
  std::vector<std::uint8_t> targetStencil;  // a render texture's planes, while a camera draws it
  std::vector<std::uint32_t> targetDepth;
  DrawList list;
  // Raised by Install and at the end of DrawScreen, lowered by ClearScreenOnce, so a second camera
  // in the same frame does not wipe the first one's image.
  bool clearPending = true;
  // The screen's depth and stencil planes may hold something other than far and 0: only
  // then does a clear of them cost a pass.
  bool screenPlanesDirty = true;
  // The screen's write count right after it was last left holding only `cleanColor`: while
  // nothing else wrote it, the next frame's clear to that colour is already done.
  std::uint64_t cleanWrites = ~std::uint64_t{0};
  // Has meaning only together with cleanWrites: if the count matches but the background colour has
  // changed, the clear is still needed.
  Color32 cleanColor;
};

// Built on first use. Nothing locks it, so its users must stay on the main thread.
State& S() {
  static State s;
  return s;
}

// One vertex in world space before projection.
struct WorldVertex {
  // Starts as a world position; the recording functions store the ToCamera result here before
  // EmitTriangles reads it.
  Vector3 p;
  float u = 0, v = 0;
  Color32 c;
};

// Maps world points to surface pixels: the identity for overlay canvases (world units are
// pixels), a camera's view otherwise.
struct Projector {
  // Null selects the identity path in ToCamera and Project and also turns near clipping off in
  // EmitTriangles.
  const Camera* camera = nullptr;
  Vector3 position;
  Quaternion inverse;
  bool ortho = true;
  double near = 0.3, far = 1000;
  double cx = 0, cy = 0;  // viewport centre, pixels
  double kx = 1, ky = 1;  // pixels per camera unit (orthographic) or per unit at distance 1

  static Projector For(const Camera& cam) {
    Projector p;
    p.camera = &cam;
    p.position = cam.transform()->position();
    p.inverse = Quaternion::Inverse(cam.transform()->rotation());
    p.ortho = cam.orthographic();
    // The lower bounds keep near above zero and far beyond near, so the depth divisions in Project
    // have no zero divisor even for odd clip plane settings.
    p.near = std::max(double(cam.nearClipPlane()), 1e-4);
    p.far = std::max(double(cam.farClipPlane()), p.near * 1.0001);
    const Rect r = cam.pixelRect();
    p.cx = double(r.x) + double(r.width) / 2;
    p.cy = double(r.y) + double(r.height) / 2;
    const double aspect = cam.aspect();
    // Half the view height: in world units for orthographic, at distance 1 for perspective. An
    // orthographic size of 5 on an 800 by 600 viewport with aspect 4/3 gives kx = 800 / 13.33 = 60
    // and ky = 600 / 10 = 60 pixels per unit.
    const double half = p.ortho ? double(cam.orthographicSize()) : std::tan(double(cam.fieldOfView()) * 0.5 * kDeg2Rad);
    if (half > 0 && aspect > 0) {
      p.kx = double(r.width) / (2 * half * aspect);
      p.ky = double(r.height) / (2 * half);
    } else {
      // A zero size or aspect would divide by zero; scale 0 instead collapses everything onto the
      // viewport centre, where triangles have no area.
      p.kx = p.ky = 0;
    }
    return p;
  }

  // The z of the result is the distance along the view direction, not the straight-line distance;
  // near clipping, depth and back-to-front sorting all rely on it.
  Vector3 ToCamera(Vector3 world) const { return camera ? inverse * (world - position) : world; }

  RasterVertex Project(Vector3 c, float u, float v, Color32 col) const {
    RasterVertex r;
    r.u = u;
    r.v = v;
    r.color = col;
    // World units are pixels here, so x and y pass through and z and w keep the RasterVertex
    // defaults.
    if (!camera) {
      r.x = c.x;
      r.y = c.y;
      return r;
    }
    if (ortho) {
      r.x = float(cx + double(c.x) * kx);
      r.y = float(cy + double(c.y) * ky);
      // Linear depth: 0 at the near plane, 1 at the far plane.
      r.z = float((double(c.z) - near) / (far - near));
      r.w = 1;
    } else {
      const double z = double(c.z);
      r.x = float(cx + double(c.x) / z * kx);
      r.y = float(cy + double(c.y) / z * ky);
      // Linear in 1/z, so it interpolates linearly across the screen: 0 at near, 1 at far. With
      // near 0.3 and far 1000, z = 0.6 already gives about 0.5. The divisions need z above zero,
      // which the near clipping in EmitTriangles provides for triangles.
      r.z = float((1 / near - 1 / z) / (1 / near - 1 / far));
      r.w = float(z);
    }
    return r;
  }
};

WorldVertex Lerp(const WorldVertex& a, const WorldVertex& b, float t) {
  // Works in float and rounds to nearest, for falling channels too: 0 to 255 at t = 0.35 is 89.25,
  // stored as 89. With t within 0 to 1 the result fits a byte.
  auto mix = [t](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (float(y) - float(x)) * t)); };
  return {a.p + (b.p - a.p) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
          Color32{mix(a.c.r, b.c.r), mix(a.c.g, b.c.g), mix(a.c.b, b.c.b), mix(a.c.a, b.c.a)}};
}

// Appends triangles given in camera space (or pixels), clipped to the near plane for a
// perspective view, to the list.
void EmitTriangles(DrawList& list, const DrawState& state, const Projector& proj, const std::vector<WorldVertex>& tris,
                   PixelRect* bbox) {
  std::vector<RasterVertex> out;
  out.reserve(tris.size());
  // Only the perspective projection divides by z, so only there must points at or behind the
  // camera be cut off first.
  const bool clipNear = proj.camera && !proj.ortho;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    WorldVertex poly[4];
    int n = 0;
    if (clipNear) {
      const float nz = float(proj.near);
      for (int k = 0; k < 3; ++k) {
        const WorldVertex& a = tris[i + std::size_t(k)];
        const WorldVertex& b = tris[i + std::size_t((k + 1) % 3)];
        const bool ina = a.p.z >= nz, inb = b.p.z >= nz;
        if (ina) poly[n++] = a;
        // An edge crossing the plane adds the crossing point. With nz = 0.3, going from z = 1 to z
        // = -1 gives t = -0.7 / -2 = 0.35, which lands on z = 0.3. The divisor cannot be zero,
        // since the two ends lie on different sides. Cutting before projection keeps u, v and
        // colour linear along the edge.
        if (ina != inb) poly[n++] = Lerp(a, b, (nz - a.p.z) / (b.p.z - a.p.z));
      }
      // All three corners were in front of the plane's near side, so nothing is left to draw.
      if (n < 3) continue;
    } else {
      for (int k = 0; k < 3; ++k) poly[n++] = tris[i + std::size_t(k)];
    }
    // Fans the polygon out from its first corner. One corner inside leaves a triangle; two inside
    // leave four points, drawn as (0, 1, 2) and (0, 2, 3).
    for (int k = 1; k + 1 < n; ++k) {
      for (const WorldVertex* w : {&poly[0], &poly[k], &poly[k + 1]}) {
        const RasterVertex r = proj.Project(w->p, w->u, w->v, w->c);
        out.push_back(r);
        // Grown by a pixel on each side so that rounding in the rasterizer cannot put a written
        // pixel outside the box. Infinite or NaN coordinates are left out, as they have no integer
        // value.
        if (bbox && std::isfinite(r.x) && std::isfinite(r.y)) {
          bbox->x0 = std::min(bbox->x0, int(std::floor(r.x)) - 1);
          bbox->y0 = std::min(bbox->y0, int(std::floor(r.y)) - 1);
          bbox->x1 = std::max(bbox->x1, int(std::ceil(r.x)) + 1);
          bbox->y1 = std::max(bbox->y1, int(std::ceil(r.y)) + 1);
        }
      }
    }
  }
  list.Triangles(state, out.data(), out.size());
}

// Fixed point in 1/256 pixel: 1.5 becomes 384. The clamp bounds the result at 2.56e9, which needs
// the 64-bit type.
std::int64_t SnapSub(double v) {
  const double c = std::clamp(v, -1e7, 1e7);
  return std::llrint(c * 256.0);
}

// C++ division rounds toward zero, so negatives need the bias to round down: -1 gives -(256 / 256)
// = -1, and -256 gives -(511 / 256) = -1.
std::int64_t FloorDiv256(std::int64_t a) { return a >= 0 ? a / 256 : -((-a + 255) / 256); }
std::int64_t CeilDiv256(std::int64_t a) { return -FloorDiv256(-a); }

// The pixels whose centres lie in a rect, by the fill rule: left and top edges in.
PixelRect PixelsOf(double x0, double y0, double x1, double y1) {
  // Pixel centres sit at half units, hence the 128. In x, an edge at 10.5 gives 2688 - 128 = 2560,
  // so pixel 10 is the first one in, and as a right edge it is the first one out. In y the floor
  // plus 1 reverses this: a lower edge at 10.5 starts at pixel 11, while an upper edge at 10.5
  // still includes pixel 10.
  const std::int64_t X0 = SnapSub(x0), X1 = SnapSub(x1), Y0 = SnapSub(y0), Y1 = SnapSub(y1);
  auto clampInt = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -(1 << 24), 1 << 24)); };
  return {clampInt(CeilDiv256(X0 - 128)), clampInt(FloorDiv256(Y0 - 128) + 1), clampInt(CeilDiv256(X1 - 128)),
          clampInt(FloorDiv256(Y1 - 128) + 1)};
}

// A graphic's clip rect (root-canvas space) in surface pixels.
PixelRect ClipPixels(const GraphicDrawRecord& rec, const Projector& proj) {
  Canvas* root = rec.canvas ? rec.canvas->rootCanvas() : nullptr;
  if (!root || !root->transform()) return {};
  const Matrix4x4 m = root->transform()->localToWorldMatrix();
  const Rect& r = rec.clipRect;
  // Starts inverted so the first corner sets it. A rotated canvas yields the axis-aligned box
  // around its four corners, which can be larger than the clip rect itself.
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
                               Vector2{r.xMax(), r.yMin()}}) {
    const RasterVertex p = proj.Project(proj.ToCamera(m.MultiplyPoint(Vector3(corner))), 0, 0, {});
    x0 = std::min(x0, double(p.x));
    y0 = std::min(y0, double(p.y));
    x1 = std::max(x1, double(p.x));
    y1 = std::max(y1, double(p.y));
  }
  // std::min and std::max keep the old value when the new one is NaN, so with no usable corner the
  // box is still inverted and the clip comes out empty.
  if (!(x0 <= x1) || !(y0 <= y1)) return {};
  return PixelsOf(x0, y0, x1, y1);
}

void WarnOnce(const Object& o, const std::string& what) {
  // insert reports false for an id already present. The id alone is the key, so an object is
  // reported once whatever the kind of message.
  if (!S().warned.insert(o.instanceId()).second) return;
  Log::Warning(what + " '" + o.name() + "' has zero size; not drawn");
}

// The draws of one canvas sequence through a projector.
void RecordCanvasDraws(DrawList& list, PixelRect surface, const std::vector<CanvasDraw>& draws, const Projector& proj,
                       bool perspective) {
  // The pixel box each mask draw covered, by draw index. The pop that undoes a mask looks it up
  // through d.writer, so the mask must come earlier in the sequence; a mask that was skipped
  // leaves a default rect.
  std::vector<PixelRect> written(draws.size());
  std::vector<WorldVertex> tris;
  // Siblings share their parent's world matrix; nothing moves while the canvas is recorded.
  const Transform* parentSeen = nullptr;
  Matrix4x4 parentWorld;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const CanvasDraw& d = draws[i];
    if (d.kind == CanvasDraw::Kind::kPopStencil) {
      list.PopStencil(written[d.writer], d.stencilRef);
      continue;
    }
    Graphic* g = d.graphic;
    const GraphicDrawRecord rec = g->drawRecord();
    if (!rec.mesh || rec.mesh->indexCount() < 3) continue;
    DrawState st;
    if (!FrameRenderer::View(rec.texture, st.texture)) continue;
    const Color t = rec.tint;
    // The inherited alpha scales only the tint's alpha: 0.5 under a parent at 0.5 draws at 0.25.
    st.tint = Color32(Color{t.r, t.g, t.b, t.a * rec.inheritedAlpha});
    // Fully transparent and writing no mask: nothing would change.
    if (st.tint.a == 0 && d.stencilWrite < 0) continue;
    st.clip = surface;
    if (rec.clipped) st.clip = PixelRect::Intersect(st.clip, ClipPixels(rec, proj));
    if (st.clip.empty()) continue;
    st.perspective = perspective;
    st.stencilRef = d.stencilRef;
    st.stencilWrite = d.stencilWrite;
    st.colorWrite = d.colorWrite;
    const Transform* own = g->transform();
    Matrix4x4 m = Matrix4x4::TRS(own->localPosition(), own->localRotation(), own->localScale());
    if (const Transform* up = own->parent()) {
      // Compared by pointer, so only a run of draws with the same parent saves the work; a change
      // of parent recomputes the matrix.
      if (up != parentSeen) {
        parentSeen = up;
        parentWorld = up->localToWorldMatrix();
      }
      m = parentWorld * m;  // as localToWorldMatrix composes it
    }
    const auto& verts = rec.mesh->vertices();
    const auto& idx = rec.mesh->indices();
    tris.clear();
    tris.reserve(idx.size());
    for (int k : idx) {
      const UiVertex& uv = verts[std::size_t(k)];
      tris.push_back({proj.ToCamera(m.MultiplyPoint(uv.position)), uv.uv0.x, uv.uv0.y, uv.color});
    }
    // Inverted on purpose, so that the first projected vertex replaces all four sides.
    PixelRect box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    EmitTriangles(list, st, proj, tris, d.stencilWrite >= 0 ? &box : nullptr);
    if (d.stencilWrite >= 0) written[i] = box;
  }
}

PixelRect ViewportPixels(const Camera& cam) {
  const Rect r = cam.pixelRect();
  return PixelsOf(r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

bool CameraSees(const Camera& cam, const Node& node) {
  const int layer = node.layer();
  // Layers outside 0 to 31 have no bit in the mask and count as seen; testing them first also
  // avoids a shift by an invalid amount.
  return layer < 0 || layer > 31 || (cam.cullingMask() & (1 << layer)) != 0;
}

// What one renderer draws: world-space triangles in one texture and tint.
struct RendererBatch {
  std::vector<WorldVertex> tris;
  Texture* texture = nullptr;
  Color tint = Color::white();
};

// A renderer's material for sub-mesh `i` (the last one serves the rest); null without any.
Material* MaterialFor(Renderer& r, std::size_t i) {
  const auto& ms = r.sharedMaterials();
  if (ms.empty()) return nullptr;
  // With two materials, sub-mesh 3 uses index 1. The empty check above matters, since size() - 1
  // would wrap around for an empty list.
  return ms[std::min(i, ms.size() - 1)].get();
}

void ApplyMaterial(RendererBatch& b, const Material* m) {
  // Without a material the batch keeps its white tint and null texture, which View accepts as
  // plain white.
  if (!m) return;
  b.tint = m->GetColor("_Color");
  b.texture = m->GetTexture("_MainTex");
}

// A mesh's triangles with each vertex placed by `place`.
template <class Place>
void MeshBatches(Renderer& r, const Mesh& mesh, Place place, std::vector<RendererBatch>& out) {
  const auto pos = mesh.vertices();
  const auto uv = mesh.uv();
  const auto col = mesh.colors32();
  std::vector<Vector3> world(pos.size());
  // Placed once per vertex rather than once per index, because triangles share vertices and
  // skinning makes `place` costly.
  for (std::size_t i = 0; i < pos.size(); ++i) world[i] = place(i, pos[i]);
  for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
    RendererBatch b;
    ApplyMaterial(b, MaterialFor(r, std::size_t(sub)));
    for (const int k : mesh.GetIndices(sub)) {
      const std::size_t i = std::size_t(k);
      // Meshes may carry fewer texture coordinates or colours than vertices; the missing ones
      // become (0, 0) and opaque white.
      const Vector2 t = i < uv.size() ? uv[i] : Vector2{};
      b.tris.push_back({world[i], t.x, t.y, i < col.size() ? col[i] : Color32{255, 255, 255, 255}});
    }
    if (!b.tris.empty()) out.push_back(std::move(b));
  }
}

// Each line segment as a quad facing the camera, its width and colour along the line.
void LineBatch(LineRenderer& line, const Projector& proj, std::vector<RendererBatch>& out) {
  const int n = line.positionCount();
  if (n < 2) return;
  std::vector<Vector3> p(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) p[std::size_t(i)] = line.WorldPosition(i);
  // Repeating the first point turns the closing segment into an ordinary one, which then also
  // counts toward the length.
  if (line.loop()) p.push_back(p.front());
  std::vector<float> along(p.size(), 0);
  for (std::size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + (p[i] - p[i - 1]).magnitude();
  // Turns lengths into a 0 to 1 position: segments of length 3 and 1 give 0, 0.75 and 1. The
  // fallback of 1 avoids 0 / 0 when all points coincide.
  const float total = along.back() > 0 ? along.back() : 1;
  const Vector3 forward = proj.camera ? proj.camera->transform()->forward() : Vector3::forward();
  RendererBatch b;
  ApplyMaterial(b, MaterialFor(line, 0));
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Vector3 a = p[i], c = p[i + 1];
    // Orthographic rays are parallel, so one direction serves all segments; in perspective it runs
    // from the camera to the segment's midpoint.
    const Vector3 view = proj.ortho || !proj.camera ? forward : (a + c) * 0.5f - proj.position;
    const Vector3 side = Vector3::Cross(c - a, view).normalized();
    // A segment of no length, or one pointing straight along the view, has no sideways direction
    // and so no quad.
    if (side.sqrMagnitude() == 0) continue;
    const float t0 = along[i] / total, t1 = along[i + 1] / total;
    const Vector3 s0 = side * (line.WidthAt(t0) * 0.5f), s1 = side * (line.WidthAt(t1) * 0.5f);
    const Color32 c0 = Color32(line.colorGradient().Evaluate(t0)), c1 = Color32(line.colorGradient().Evaluate(t1));
    // Corners go around the quad, with u running along the line and v across it, so the index
    // order below splits it into two triangles on the diagonal 0 to 2.
    const WorldVertex q[4] = {{a - s0, t0, 0, c0}, {a + s0, t0, 1, c0}, {c + s1, t1, 1, c1}, {c - s1, t1, 0, c1}};
    for (const int k : {0, 1, 2, 2, 3, 0}) b.tris.push_back(q[k]);
  }
  if (!b.tris.empty()) out.push_back(std::move(b));
}

// The batches of a renderer kind the camera pass draws; none for others.
std::vector<RendererBatch> BatchesOf(Renderer& r, const Projector& proj) {
  std::vector<RendererBatch> out;
  if (dynamic_cast<MeshRenderer*>(&r)) {
    const MeshFilter* f = r.GetComponent<MeshFilter>();
    if (!f || !f->sharedMesh()) return out;
    const Matrix4x4 m = r.transform()->localToWorldMatrix();
    MeshBatches(r, *f->sharedMesh(), [&m](std::size_t, Vector3 v) { return m.MultiplyPoint(v); }, out);
  } else if (auto* skin = dynamic_cast<SkinnedRenderer*>(&r)) {
    const Mesh* mesh = skin->sharedMesh();
    if (!mesh) return out;
    const Matrix4x4 m = r.transform()->localToWorldMatrix();
    const std::vector<Transform*> bones = skin->bones();
    const auto poses = mesh->bindposes();
    const auto weights = mesh->boneWeights();
    std::vector<Matrix4x4> skinning(bones.size());
    std::vector<bool> usable(bones.size(), false);
    // Bones beyond the bind poses, and null bones, stay unusable and are passed over for each
    // vertex.
    for (std::size_t i = 0; i < bones.size() && i < poses.size(); ++i)
      if (bones[i]) {
        // The bind pose takes a mesh vertex into the bone's space and the bone's matrix takes it
        // to the world, so the node's own matrix must not be applied on top.
        skinning[i] = bones[i]->localToWorldMatrix() * poses[i];
        usable[i] = true;
      }
    // Each vertex by its weighted bones; one without usable bones stays where the node puts it.
    MeshBatches(r, *mesh, [&](std::size_t i, Vector3 v) {
      if (i >= weights.size()) return m.MultiplyPoint(v);
      const BoneWeight& w = weights[i];
      const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
      const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
      Vector3 sum;
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        if (wt[k] <= 0 || idx[k] < 0 || std::size_t(idx[k]) >= bones.size() || !usable[std::size_t(idx[k])]) continue;
        sum += skinning[std::size_t(idx[k])].MultiplyPoint(v) * wt[k];
        total += wt[k];
      }
      // Dividing by the weight actually used makes up for skipped bones: with 0.6 and 0.2 usable
      // and 0.2 lost, the total is 0.8 and the shares become 0.75 and 0.25. Without this the
      // vertex would be pulled toward the world origin.
      return total > 0 ? sum / total : m.MultiplyPoint(v);
    }, out);
  } else if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
    LineBatch(*line, proj, out);
  }
  return out;
}

// Renderers on active nodes, in hierarchy order.
std::vector<Renderer*> SceneRenderers() {
  std::vector<Renderer*> out;
  if (!Engine::HasCurrent()) return out;
  for (Node* root : Scene::Active().Roots())
    if (root && root->activeInHierarchy())
      for (Renderer* r : root->GetComponentsInChildren<Renderer>()) out.push_back(r);
  return out;
}

// One camera's drawing into a surface of its target: its clear, then its canvases back to
// front by sorting.
void RecordCamera(DrawList& list, Camera& cam, PixelRect surface) {
  // The clear and all draws below are limited to this rect, so cameras with separate viewports can
  // share a target.
  const PixelRect view = PixelRect::Intersect(surface, ViewportPixels(cam));
  if (view.empty()) return;
  const bool toScreen = cam.targetTexture() == nullptr;
  switch (cam.clearFlags()) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color bg = cam.backgroundColor();
      if (toScreen) bg.a = 1;  // the screen is opaque
      list.Clear(view, Color32(bg), true, true);
      break;
    }
    case CameraClearFlags::Depth: list.Clear(view, {}, false, true); break;
    case CameraClearFlags::Nothing:
      // A render texture's depth and stencil live only while its camera draws.
      if (!toScreen) list.Clear(view, {}, false, true);
      break;
  }
  const Projector proj = Projector::For(cam);
  // Exactly one of canvas and renderer is set, so both kinds sort together in one list.
  struct Item {
    int layer, order;
    float distance;
    Canvas* canvas;
    Renderer* renderer;
  };
  std::vector<Item> items;
  for (Canvas* c : Canvas::enabledCanvases()) {
    if (!c->isRootCanvas() || !c->node() || !CameraSees(cam, *c->node())) continue;
    // A screen-space canvas belongs to its own camera alone, while a world-space canvas is drawn
    // by each camera whose mask includes its layer.
    const bool mine = (c->renderMode() == RenderMode::ScreenSpaceCamera && c->worldCamera() == &cam) ||
                      c->renderMode() == RenderMode::WorldSpace;
    if (!mine) continue;
    const float distance = proj.ToCamera(c->transform()->position()).z;
    items.push_back({c->sortingLayerValue(), c->effectiveSortingOrder(), distance, c, nullptr});
  }
  for (Renderer* r : SceneRenderers()) {
    if (!r->isVisible() || !CameraSees(cam, *r->node())) continue;
    const float distance = proj.ToCamera(r->bounds().center).z;
    items.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder(), distance, nullptr, r});
  }
  // Stable, so full ties keep the order of insertion: canvases before renderers, and renderers in
  // hierarchy order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
  for (const Item& it : items) {
    if (it.canvas) {
      // Screen-space camera canvases go through the same projection but are interpolated without
      // perspective correction, even under a perspective camera.
      const bool perspective = !proj.ortho && it.canvas->renderMode() == RenderMode::WorldSpace;
      RecordCanvasDraws(list, view, CollectCanvasDraws({it.canvas}), proj, perspective);
      continue;
    }
    // Meshes and lines: unlit, depth-tested and depth-writing, perspective-correct.
    for (RendererBatch& b : BatchesOf(*it.renderer, proj)) {
      DrawState st;
      if (!FrameRenderer::View(b.texture, st.texture)) continue;
      st.tint = Color32(b.tint);
      st.clip = view;
      st.perspective = !proj.ortho;
      st.depthTest = st.depthWrite = true;
      // EmitTriangles expects camera space; the batches belong to this loop, so they can be
      // changed in place.
      for (WorldVertex& v : b.tris) v.p = proj.ToCamera(v.p);
      EmitTriangles(list, st, proj, b.tris, nullptr);
    }
  }
}

// The screen as a surface, with depth and stencil planes of its size.
Surface ScreenSurface() {
  State& s = S();
  const int w = Screen::width(), h = Screen::height();
  const std::size_t n = std::size_t(w) * std::size_t(h);
  // resize keeps old values and zero-fills new ones, which is no proper clear. A new shape with
  // the same pixel count needs no flag: clean planes are uniform, and dirty ones are already
  // marked.
  if (s.stencil.size() != n || s.depth.size() != n) s.screenPlanesDirty = true;
  s.stencil.resize(n);
  s.depth.resize(n);
  return {w, h, Screen::drawPixels().data(), s.depth.data(), s.stencil.data(), true};
}

void Run(const Surface& surface) {
  State& s = S();
  // The stencil pointer tells the screen from a render texture. This has to be asked before Reset
  // empties the list.
  if (surface.stencil == s.stencil.data() && s.list.WritesDepthOrStencil()) s.screenPlanesDirty = true;
  s.list.Execute(surface, s.bands > 0 ? s.bands : DefaultBands(surface.height));
  s.list.Reset();
}

// Clears the whole screen's depth and stencil, unless they are clear already.
bool ScreenPlanesNeedClear() {
  // Lowers the flag as well as reading it, so a caller that gets true must record the clear itself
  // before its draws; Run raises the flag again if those draws write the planes.
  State& s = S();
  const bool dirty = s.screenPlanesDirty;
  s.screenPlanesDirty = false;
  return dirty;
}

// The first draw of a frame clears the screen to the main camera's background.
void ClearScreenOnce() {
  State& s = S();
  if (!s.clearPending) return;
  s.clearPending = false;
  Color bg = Color::black();
  if (Camera* main = Camera::main()) bg = main->backgroundColor();
  bg.a = 1;
  const Color32 colour(bg);
  // Taken before ScreenSurface and Run, so that whatever they add to the write count cannot spoil
  // the comparison; the count is stored afresh after them.
  const bool clean = s.cleanWrites == Screen::writeCount() && s.cleanColor == colour;
  const Surface screen = ScreenSurface();
  s.list.Reset();
  if (clean) {
    if (ScreenPlanesNeedClear()) s.list.Clear(screen.bounds(), {}, false, true);
  } else {
    s.list.Clear(screen.bounds(), colour, true, ScreenPlanesNeedClear());
  }
  if (!s.list.empty()) Run(screen);
  s.cleanWrites = Screen::writeCount();
  s.cleanColor = colour;
}

}  // namespace

// Negative counts become 0, the default.
void FrameRenderer::SetBands(int bands) { S().bands = std::max(0, bands); }

bool FrameRenderer::View(Texture* texture, TextureView& out) {
  // Reset first, so a reused view carries nothing over from an earlier texture. The untouched view
  // is also the answer for white.
  out = TextureView{};
  if (!texture || texture == Graphic::whiteTexture()) return true;
  if (texture->width() <= 0 || texture->height() <= 0) {
    WarnOnce(*texture, "Texture");
    return false;
  }
  out.bilinear = texture->filterMode() != FilterMode::Point;
  out.repeat = texture->wrapMode() == TextureWrapMode::Repeat;
  if (auto* t2 = dynamic_cast<Texture2D*>(texture)) {
    const auto& raw = t2->rawData();
    // Widened before multiplying, so large textures do not overflow int. A 64 by 64 texture at 4
    // bytes per pixel needs 16384 bytes; with fewer, the rasterizer would read past the end, so
    // the draw is refused.
    const std::size_t need = std::size_t(t2->width()) * std::size_t(t2->height()) * std::size_t(t2->bytesPerPixel());
    if (raw.size() < need) {
      WarnOnce(*texture, "Texture");
      return false;
    }
    // Borrowed, not copied: the texture must keep its pixels in place until the list that uses
    // this view has been executed.
    out.data = raw.data();
    out.width = t2->width();
    out.height = t2->height();
    out.bytesPerPixel = t2->bytesPerPixel();
    return true;
  }
  if (auto* rt = dynamic_cast<RenderTexture*>(texture)) {
    out.data = reinterpret_cast<const std::uint8_t*>(rt->pixels().data());
    out.width = rt->width();
    out.height = rt->height();
    out.bytesPerPixel = 4;
    return true;
  }
  return true;  // a kind without pixels draws white
}

void FrameRenderer::RecordOverlay(DrawList& list, PixelRect screen, const std::vector<CanvasDraw>& draws) {
  // A default Projector has no camera, so world coordinates are used as pixels.
  RecordCanvasDraws(list, screen, draws, Projector{}, false);
}

void FrameRenderer::Install() {
  S().clearPending = true;
  // No write count is expected to reach this value, so the first frame after Install clears the
  // colour for real. The band count and the set of reported objects are kept.
  S().cleanWrites = ~std::uint64_t{0};
  S().list.Reset();
  RenderPhase::SetCameraDraw([](Camera& camera) { DrawCamera(camera); });
  RenderPhase::SetScreenDraw([] { DrawScreen(); });
}

void FrameRenderer::DrawCamera(Camera& camera) {
  // Also done for a camera that draws to a texture, so the frame's clear does not depend on which
  // camera comes first.
  ClearScreenOnce();
  if (RenderTexture* target = camera.targetTexture()) {
    if (target->width() <= 0 || target->height() <= 0) {
      WarnOnce(*target, "Render texture");
      return;
    }
    State& s = S();
    const std::size_t n = std::size_t(target->width()) * std::size_t(target->height());
    // These planes are shared by all render textures and may hold another camera's values.
    // RecordCamera clears them within the viewport for every clear flag when the target is a
    // texture.
    s.targetStencil.resize(n);
    s.targetDepth.resize(n);
    const Surface surface{target->width(), target->height(), target->pixels().data(), s.targetDepth.data(),
                          s.targetStencil.data()};
    RecordCamera(s.list, camera, surface.bounds());
    Run(surface);
    return;
  }
  const Surface screen = ScreenSurface();
  RecordCamera(S().list, camera, screen.bounds());
  Run(screen);
}

void FrameRenderer::DrawScreen() {
  ClearScreenOnce();
  std::vector<Canvas*> overlay;
  for (Canvas* c : Canvas::enabledCanvases()) {
    if (!c->isRootCanvas()) continue;
    if (c->renderMode() == RenderMode::ScreenSpaceOverlay ||
        (c->renderMode() == RenderMode::ScreenSpaceCamera && !c->worldCamera()))
      overlay.push_back(c);
  }
  // True when nothing has written the screen since ClearScreenOnce, for example when the cameras
  // drew only to textures.
  const bool clean = S().cleanWrites == Screen::writeCount();
  const Surface screen = ScreenSurface();
  DrawList& list = S().list;
  // Cameras may have left stencil levels and depth behind; overlay masks have to start counting
  // from 0.
  if (ScreenPlanesNeedClear()) list.Clear(screen.bounds(), {}, false, true);
  RecordOverlay(list, screen.bounds(), CollectCanvasDraws(overlay));
  const bool drawsColour = list.WritesColour();
  Run(screen);
  // An overlay without colour leaves the screen at the clear colour, so moving the stored count
  // forward lets the next frame skip its colour clear.
  if (clean && !drawsColour) S().cleanWrites = Screen::writeCount();
  S().clearPending = true;  // the next frame starts
}

void FrameRenderer::DrawFrame() {
  // Cameras must come first: DrawScreen lays the overlays on top and ends the frame.
  for (Camera* cam : Camera::allCameras()) DrawCamera(*cam);
  DrawScreen();
}

}  // namespace engine::render
