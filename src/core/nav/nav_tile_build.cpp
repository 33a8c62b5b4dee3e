/*
 * Turns floor and obstacle boxes into Detour tiles in two stages. BuildGround rasterises just the
 * floors, once for the whole grid, into a compact height field; BuildTile copies one tile's window
 * out of it, blocks the obstacles' footprints there and takes the copy through erosion, regions,
 * contours and polygons to Detour's data. The ground is only read by the second stage, so one
 * ground serves many tiles and changing sets of obstacles. Both stages must be given the same
 * layout and settings, because a tile finds its cells in the ground by index.
 */
#include "core/nav/nav_tile_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

namespace engine {

void NavGroundDeleter::operator()(NavGround* ground) const { delete ground; }

}  // namespace engine

namespace engine::nav {

// The data comes from dtCreateNavMeshData, which allocates with Detour's allocator, so it has to
// go back through dtFree and not delete.
void TileDataFree::operator()(unsigned char* data) const { dtFree(data); }

namespace {

// Keeps Recast's error lines so that a failed build can say why.
class BuildContext final : public rcContext {
 public:
  // The base constructor switches on logging and timers together; only the log is wanted here.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  // Progress and warnings are dropped. Several errors are joined with "; ", and a failing build
  // step appends the result in brackets to its own message.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(message, static_cast<std::size_t>(length));
  }
};

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The faces of a box as quads of corner indices (bit 0: +x, bit 1: +y, bit 2: +z), each with
// the local axis it faces.
struct Face {
  // In order round the quad, so that corners 0, 1, 2 and 0, 2, 3 of the list are its two halves.
  // The direction round is not the same for each face; AppendBox turns the triangles itself.
  std::array<int, 4> corners;
  glm::vec3 axis;
};
constexpr std::array<Face, 6> kFaces{{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 3, 7, 5}, {1, 0, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 5, 7, 6}, {0, 0, 1}},
}};

// Appends the twelve triangles of a box, each wound so that Recast sees its outward normal
// (Recast takes the normal as cross(v1 - v0, v2 - v0)).
void AppendBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
  const std::vector<glm::vec3> corners = BoxCorners(box);
  const glm::vec3 middle = glm::vec3(box.toWorld * glm::vec4(box.center, 1.0f));
  // The vertices already in the list: a second box's corners start at 8, and its triangles must
  // index from there.
  const int base = static_cast<int>(verts.size() / 3);
  for (const glm::vec3& c : corners) verts.insert(verts.end(), {c.x, c.y, c.z});
  for (const Face& face : kFaces) {
    const std::array<std::array<int, 3>, 2> halves{
        {{face.corners[0], face.corners[1], face.corners[2]},
         {face.corners[0], face.corners[2], face.corners[3]}}};
    for (auto t : halves) {
      const glm::vec3 a = corners[static_cast<std::size_t>(t[0])];
      const glm::vec3 b = corners[static_cast<std::size_t>(t[1])];
      const glm::vec3 c = corners[static_cast<std::size_t>(t[2])];
      const glm::vec3 normal = glm::cross(b - a, c - a);
      glm::vec3 outward = (a + b + c) / 3.0f - middle;
      // A box flat along some axis has faces through its middle: fall back on the face's axis
      // (turned by the box's rotation), so that a flat floor still faces up.
      if (glm::dot(outward, outward) < 1e-10f) outward = glm::mat3(box.toWorld) * face.axis;
      if (glm::dot(outward, outward) < 1e-10f) outward = face.axis;
      // Swapping two corners reverses the normal. On an upright box with some thickness, half 2,
      // 3, 7 of the top has its normal along -y while outward points up, so it becomes 2, 7, 3.
      // Recast marks only upward-facing triangles walkable, so the winding decides whether a floor
      // counts.
      if (glm::dot(normal, outward) < 0.0f) std::swap(t[1], t[2]);
      tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
    }
  }
}

// The convex hull of points in the xz plane (monotone chain), as Recast polygon vertices.
std::vector<float> Footprint(const std::vector<glm::vec3>& points) {
  // Needs at least one point. Duplicates are harmless: an upright box gives each plan corner
  // twice, and the second has a cross product of 0 and replaces the first.
  std::vector<glm::vec2> p;
  for (const glm::vec3& q : points) p.emplace_back(q.x, q.z);
  std::sort(p.begin(), p.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  // The way back, from the last point but one. t keeps the pops from eating into the lower chain
  // already built.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
    hull[k++] = p[i];
  }
  // The way back ends on the starting point, which is dropped here. A unit square runs (0,0),
  // (1,0), (1,1), (0,1), (0,0): k is 5 and 4 points stay. Points all on one line leave 2, which
  // BuildTile skips.
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> verts;
  // The height is a filler: Recast marks the area by x and z and takes the height range
  // separately.
  for (glm::vec2 h : hull) verts.insert(verts.end(), {h.x, 0.0f, h.y});
  return verts;
}

ObstacleFootprint ObstacleOf(const NavBox& box) {
  ObstacleFootprint out;
  const std::vector<glm::vec3> corners = BoxCorners(box);
  out.minY = 1e30f;
  out.maxY = -1e30f;
  for (const glm::vec3& c : corners) {
    out.minY = std::min(out.minY, c.y);
    out.maxY = std::max(out.maxY, c.y);
  }
  out.polygon = Footprint(corners);
  PlanBounds(box, out.lo, out.hi);
  return out;
}

// The y of lo and hi is the world's z, hence index 2 of the bounds. Boxes that just touch count as
// overlapping.
bool Overlaps(glm::vec2 lo, glm::vec2 hi, const float* bmin, const float* bmax) {
  return lo.x <= bmax[0] && hi.x >= bmin[0] && lo.y <= bmax[2] && hi.y >= bmin[2];
}

// Recast's settings for the grid's cells, the same for every tile; its bounds are the whole
// grid's, with the tile border round it.
rcConfig GridConfig(const NavTileLayout& layout, const NavBuildSettings& s) {
  const float cs = layout.cellSize, ch = layout.cellHeight;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = 45.0f;
  // Height and radius round up and climb rounds down, so that whole cells never promise an agent
  // more room or reach than it has. With cells 0.25 wide and 0.2 high, a height of 1.7 gives 9
  // cells, a radius of 0.3 gives 2 and a climb of 0.5 gives 2. Recast needs a walkable height of
  // at least 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cs)));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  // In cells, not metres: how far a simplified outline may stray from the cells' edge.
  cfg.maxSimplificationError = 1.3f;
  // Islands under a quarter of a square metre are dropped; small regions merge into others.
  // Regions cut by a tile edge are kept whatever their size.
  cfg.minRegionArea = std::max(1, static_cast<int>(0.25f / (cs * cs)));
  // Areas are counted in cells: at a cell size of 0.25 the minimum is 4 cells and the merge limit
  // 64. The lower bound of 1 matters for coarse cells, where the division would truncate to 0.
  cfg.mergeRegionArea = std::max(1, static_cast<int>(4.0f / (cs * cs)));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;
  cfg.tileSize = std::max(layout.tileCellsX, layout.tileCellsZ);
  cfg.borderSize = layout.border;
  const float pad = static_cast<float>(layout.border) * cs;
  cfg.width = layout.tilesX * layout.tileCellsX + 2 * layout.border;
  cfg.height = layout.tilesZ * layout.tileCellsZ + 2 * layout.border;
  // The origin is the corner of tile (0, 0) itself; the border lies outside it, so ground cell 0
  // is a border cell.
  cfg.bmin[0] = layout.origin.x - pad;
  cfg.bmin[1] = layout.origin.y;
  cfg.bmin[2] = layout.origin.z - pad;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cs;
  cfg.bmax[1] = layout.top;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cs;
  return cfg;
}

// The same for one tile and its border, whose cells start at ground cell (first[0], first[1]).
rcConfig TileConfig(const NavTileLayout& layout, const NavBuildSettings& s, NavTileCoord tile,
                    int* first) {
  rcConfig cfg = GridConfig(layout, s);
  // No border is added, since the ground starts with one. With 32-cell tiles and a border of 5,
  // tile 2's window is ground cells 64 to 105 and its own cells are 69 to 100; the next window
  // starts at 96, so neighbours share 10 cells.
  first[0] = tile.x * layout.tileCellsX;
  first[1] = tile.z * layout.tileCellsZ;
  cfg.width = layout.tileCellsX + 2 * layout.border;
  cfg.height = layout.tileCellsZ + 2 * layout.border;
  cfg.bmin[0] += static_cast<float>(first[0]) * cfg.cs;
  cfg.bmin[2] += static_cast<float>(first[1]) * cfg.cs;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cfg.cs;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cfg.cs;
  return cfg;
}

// The ground's cells of a tile and its border, copied with their spans; links that lead out of
// the window are cut, as at the edge of a heightfield of the window's size.
std::unique_ptr<rcCompactHeightfield, CompactFree> Window(const rcCompactHeightfield& ground,
                                                          const rcConfig& cfg, const int* first) {
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf) return chf;
  const int w = cfg.width, h = cfg.height;
  // No bounds check: the tile must lie within the layout's grid. The last tile's window then ends
  // exactly at the ground's edge.
  auto source = [&](int x, int z) -> const rcCompactCell& {
    return ground.cells[(first[0] + x) + (first[1] + z) * ground.width];
  };
  int spans = 0;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) spans += static_cast<int>(source(x, z).count);
  chf->width = w;
  chf->height = h;
  chf->spanCount = spans;
  chf->walkableHeight = ground.walkableHeight;
  chf->walkableClimb = ground.walkableClimb;
  chf->borderSize = cfg.borderSize;
  rcVcopy(chf->bmin, cfg.bmin);
  rcVcopy(chf->bmax, cfg.bmax);
  // The height bounds come from the ground, not cfg: Recast raises the top by the walkable height
  // when it builds a compact field, and span heights count from the bottom.
  chf->bmin[1] = ground.bmin[1];
  chf->bmax[1] = ground.bmax[1];
  chf->cs = ground.cs;
  chf->ch = ground.ch;
  const auto cells = static_cast<std::size_t>(w * h);
  // At least one element, so that a null pointer below means failed allocation and not a tile
  // without floor.
  const auto count = static_cast<std::size_t>(std::max(spans, 1));
  chf->cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
  chf->spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * count, RC_ALLOC_PERM));
  chf->areas = static_cast<unsigned char*>(rcAlloc(count, RC_ALLOC_PERM));
  if (!chf->cells || !chf->spans || !chf->areas) {
    chf.reset();
    return chf;
  }
  unsigned next = 0;
  for (int z = 0; z < h; ++z) {
    for (int x = 0; x < w; ++x) {
      const rcCompactCell& from = source(x, z);
      rcCompactCell& to = chf->cells[x + z * w];
      // Spans are packed anew in the window's cell order, so the ground's indices do not carry
      // over.
      to.index = next;
      to.count = from.count;
      for (unsigned i = from.index, end = from.index + from.count; i < end; ++i, ++next) {
        // The links can be copied as they are: each holds a span's position within the
        // neighbouring cell, not an overall index, and cells keep their spans complete and in
        // order.
        rcCompactSpan span = ground.spans[i];
        span.reg = 0;
        for (int dir = 0; dir < 4; ++dir) {
          const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
          if (nx < 0 || nz < 0 || nx >= w || nz >= h) rcSetCon(span, dir, RC_NOT_CONNECTED);
        }
        chf->spans[next] = span;
        // Copied too, because marking obstacles and eroding overwrite the areas, and the ground
        // must stay as it was for other tiles.
        chf->areas[next] = ground.areas[i];
      }
    }
  }
  return chf;
}

// Detour's input for a tile from its polygons.
dtNavMeshCreateParams TileParams(const rcPolyMesh& poly, const rcPolyMeshDetail& detail,
                                 const rcConfig& cfg, const NavBuildSettings& s,
                                 NavTileCoord tile) {
  // Holds pointers into poly and detail, so both must live until Detour has built its data. Fields
  // not set here stay zero, which means no off-mesh connections.
  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tile.x;
  params.tileY = tile.z;
  params.tileLayer = 0;
  // The polygon mesh's bounds, not cfg's: Recast takes the border off when it builds contours, and
  // Detour needs the tile's own extent.
  std::memcpy(params.bmin, poly.bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, poly.bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  return params;
}

}  // namespace

void PlanBounds(const NavBox& box, glm::vec2& lo, glm::vec2& hi) {
  lo = glm::vec2(1e30f);
  hi = glm::vec2(-1e30f);
  for (const glm::vec3& c : BoxCorners(box)) {
    lo = glm::min(lo, glm::vec2(c.x, c.z));
    hi = glm::max(hi, glm::vec2(c.x, c.z));
  }
}

// One footprint for each obstacle, in the same order, worked out once so that building several
// tiles does not repeat it.
std::vector<ObstacleFootprint> Footprints(const std::vector<NavBox>& obstacles) {
  std::vector<ObstacleFootprint> footprints;
  footprints.reserve(obstacles.size());
  for (const NavBox& obstacle : obstacles) footprints.push_back(ObstacleOf(obstacle));
  return footprints;
}

// Returns null and fills error on failure; on success error is left untouched. Obstacles in the
// input are not looked at.
NavGroundPtr BuildGround(const NavBuildInput& input, const NavTileLayout& layout,
                         std::string& error) {
  const rcConfig cfg = GridConfig(layout, input.settings);
  BuildContext ctx;
  auto fail = [&](const char* what) {
    error = std::string("BuildNavMesh: ") + what + " failed";
    if (!ctx.errors.empty()) error += " (" + ctx.errors + ")";
    return NavGroundPtr();
  };
  std::vector<float> verts;
  std::vector<int> tris;
  for (const NavBox& floor : input.floors) AppendBox(floor, verts, tris);
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the height field");
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  // Triangles start as unwalkable; the next call raises those no steeper than the slope limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return fail("rasterising the floors");
  // This filter can make spans walkable again, so it runs first: the next two then also test those
  // for ledges and headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  NavGroundPtr ground(new NavGround);
  ground->cells.reset(rcAllocCompactHeightfield());
  if (!ground->cells || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                   *solid, *ground->cells))
    return fail("the compact height field");
  return ground;
}

// Three outcomes: data with its polygon count, no data and no error for a tile with nothing to
// walk on, or an error. Missing data alone therefore does not mean failure.
TileData BuildTile(const NavGround& ground, const std::vector<ObstacleFootprint>& obstacles,
                   const NavTileLayout& layout, const NavBuildSettings& settings,
                   NavTileCoord tile) {
  TileData out;
  int first[2];
  const rcConfig cfg = TileConfig(layout, settings, tile, first);
  BuildContext ctx;
  auto fail = [&](const char* what) {
    out.error = std::string("BuildNavMesh: ") + what + " failed";
    if (!ctx.errors.empty()) out.error += " (" + ctx.errors + ")";
    return std::move(out);
  };

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf = Window(*ground.cells, cfg, first);
  if (!chf) return fail("the tile's cells");
  if (chf->spanCount == 0) return out;  // no floor in this tile
  // An obstacle blocks every floor cell where an agent standing there would overlap it.
  for (const ObstacleFootprint& o : obstacles) {
    if (o.polygon.size() < 9) continue;  // flat in plan: covers nothing
    // The bounds include the border, so an obstacle just over the tile's edge is marked too and
    // its eroded margin reaches into this tile.
    if (!Overlaps(o.lo, o.hi, cfg.bmin, cfg.bmax)) continue;
    // Floors from one agent height below the obstacle's underside up to its top are blocked. For
    // an agent 1.8 high, a beam from 1.5 to 2 blocks floor at heights -0.3 to 2; with its
    // underside at 2.5, floor at 0 stays open.
    rcMarkConvexPolyArea(&ctx, o.polygon.data(), static_cast<int>(o.polygon.size() / 3),
                         o.minY - settings.agentHeight, o.maxY, RC_NULL_AREA, *chf);
  }
  // Must follow the marking, so that the agent's radius is kept from obstacles as well as from
  // floor edges. The distance field then has to exist before the regions grow from it.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("the regions");

  std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("the contours");
  if (contours->nconts == 0) return out;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail("the polygons");
  if (poly->npolys == 0) return out;  // floor, but nothing an agent fits on
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail))
    return fail("the detail mesh");
  // The detail mesh was the last to read the cells; their memory goes before Detour allocates its
  // own.
  chf.reset();
  contours.reset();

  // Recast leaves the flags at 0, and Detour's default query filter passes over polygons with no
  // flag set.
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  dtNavMeshCreateParams params = TileParams(*poly, *detail, cfg, settings, tile);
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &out.size)) return fail("the Detour data");
  out.data.reset(data);
  out.polygons = poly->npolys;
  return out;
}

}  // namespace engine::nav
