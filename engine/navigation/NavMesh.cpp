/*
 * Cuts a navigation mesh out of boxes. Build checks its input, turns the boxes into triangles, has
 * Recast voxelise and filter them, carves the obstacles, shrinks the area by the agent's radius
 * and traces polygons, which Detour packs into one tile with a query object over it. The stages
 * must keep their order, since each works on what the ones before it left. A failure returns null
 * with the reason in the error string, and the working buffers free themselves on the way out.
 * Nearest then looks points up on the finished mesh.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace engine {

// The header has its own reference type so that it needs no Detour include. A Detour built with
// 64-bit references stops here instead of having its references cut short.
static_assert(std::is_same_v<dtPolyRef, NavPolyRef>, "Detour is expected with 32-bit polygon references");

namespace {

// Every walkable polygon gets this flag: Detour's default filter refuses polygons without flags.
constexpr unsigned short kWalkFlag = 1;
// Size of the node pool a path search draws on; a search that uses it up ends with a partial path.
constexpr int kMaxQueryNodes = 4096;

// The six faces of a box by corner index (see NavBox), the bottom last; winding is fixed per box
// below.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}};

// Flat arrays as Recast reads them: three floats a vertex, three vertex indices a triangle and one
// area id a triangle.
struct TriangleSoup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Adds a box's triangles wound outwards, whatever mirroring its scale applies. A walkable box
// leaves out its underside: nothing walks beneath a floor, and the underside of a large floor
// doubles the voxelising work.
void AddBox(const NavBox& box, bool walkable, float maxSlope, TriangleSoup& soup) {
    // The face table counts corners 0 to 7 within a box, so the second box in the soup adds a base
    // of 8.
    const int base = static_cast<int>(soup.verts.size() / 3);
    glm::vec3 centre(0);
    for (const glm::vec3& c : box.corners) {
        soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
        centre += c / 8.0f;
    }
    const size_t firstTri = soup.tris.size() / 3;
    // The bottom is last in the face table, so stopping at five leaves it out.
    const int faces = walkable ? 5 : 6;
    for (int k = 0; k < faces; ++k) {
        const int* f = kFaces[k];
        const glm::vec3 a = box.corners[f[0]], b = box.corners[f[1]], c = box.corners[f[2]];
        const glm::vec3 faceCentre = (a + c) * 0.5f;
        // Recast takes (b - a) x (c - a) as the triangle's normal.
        const bool outward = glm::dot(glm::cross(b - a, c - a), faceCentre - centre) >= 0;
        const int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        // Swapping the last two corners of both triangles flips their normals. A scale of -1 on
        // one axis turns the table's order inwards, and this turns it back.
        if (outward) soup.tris.insert(soup.tris.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        else soup.tris.insert(soup.tris.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
    }
    // Only the added entries get the null area; marks of earlier boxes stay. Marking then raises
    // this box's triangles that are flat enough, so a floor's steep sides stay unwalkable. An
    // obstacle's triangles all stay unwalkable but still fill voxels.
    soup.areas.resize(soup.tris.size() / 3, RC_NULL_AREA);
    if (walkable)
        rcMarkWalkableTriangles(nullptr, maxSlope, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                                soup.tris.data() + firstTri * 3, faces * 2, soup.areas.data() + firstTri);
}

// Clears every walkable span inside an obstacle's footprint, from a step below its base to its
// top, so that a box resting on the floor carves it whatever its height (the floor under a box
// would otherwise stay walkable, shut in by the box's sides, and a box lower than a step would
// be climbed). Voxel tops round up, hence the two cells of slack above.
void CarveObstacle(rcContext& ctx, const NavBox& box, const NavBuildSettings& s, rcCompactHeightfield& chf) {
    std::vector<glm::vec2> points;
    float low = box.corners[0].y, high = low;
    for (const glm::vec3& c : box.corners) {
        // From here on the y of these 2D points holds world z.
        points.emplace_back(c.x, c.z);
        low = std::min(low, c.y);
        high = std::max(high, c.y);
    }
    // Convex hull in the ground plane (monotone chain), counter-clockwise.
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<glm::vec2> hull(2 * points.size());
    size_t k = 0;
    // The first pass builds one chain in sorted order. The <= 0 test also drops repeated and
    // collinear points: an upright box projects its eight corners onto four places, and four hull
    // points remain.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second pass walks back along the other side; t keeps it from popping points of the first
    // chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a repeat.
    hull.resize(k - 1);
    // Fewer than three points enclose no ground, so there is nothing to carve.
    if (hull.size() < 3) return;
    std::vector<float> verts;
    for (const glm::vec2& p : hull) verts.insert(verts.end(), {p.x, low, p.y});
    // With maxClimb 0.4 and cellHeight 0.05, a box from height 0 to 1 clears spans from -0.4 to
    // 1.1.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(hull.size()), low - s.maxClimb, high + 2 * s.cellHeight,
                         RC_NULL_AREA, chf);
}

// Frees a Recast object with its matching function however Build is left. Copying is barred
// because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

}  // namespace

// Defined here because the header only declares dtQueryFilter, while unique_ptr needs the whole
// type to create and destroy it.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

// The query points into the mesh, so it goes first. Either may still be null when Build gives up
// halfway, which Detour's free functions accept.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s, std::string& error) {
    if (geometry.walkable.empty()) {
        error = "no walkable surfaces";
        return nullptr;
    }
    // Both cell sizes are divisors further down, so zero has to stop here.
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentRadius < 0 || s.agentHeight <= 0) {
        error = "cell sizes and agent height must be positive";
        return nullptr;
    }
    for (const auto* boxes : {&geometry.walkable, &geometry.obstacles})
        for (const NavBox& b : *boxes)
            if (!WithinNavBounds(b)) {
                error = "a box reaches beyond " + std::to_string(static_cast<int>(kNavWorldLimit)) + " units of the origin";
                return nullptr;
            }
    TriangleSoup soup;
    for (const NavBox& b : geometry.walkable) AddBox(b, true, s.maxSlope, soup);
    for (const NavBox& b : geometry.obstacles) AddBox(b, false, s.maxSlope, soup);
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast counts these in cells. Height and radius round up and climb rounds down, so the grid
    // errs on the strict side: the default settings give 40, 8 and 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Also in cells: 12 world units are 48 cells at the default cellSize.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are cell counts, so the ground they cover shrinks with cellSize: 64 cells of
    // 0.25 by 0.25 are 4 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the highest top for the agent to stand in.
    cfg.bmax[1] += s.agentHeight;
    // Counted in floating point, where a product too big for an int does no harm. Two boxes at
    // opposite ends of the world limit need about 8000 by 8000 cells of 0.25, some 64 million, and
    // are refused before the grid is allocated.
    const double cells = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs) * std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (cells > kMaxNavCells) {
        error = "the area needs " + std::to_string(static_cast<long long>(cells)) + " cells, more than " +
                std::to_string(kMaxNavCells) + " (a larger cellSize or a smaller area)";
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "could not voxelise the scene";
        return nullptr;
    }
    // This filter makes low steps walkable again, while the next two take walkable spans away. Run
    // after them, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "Recast could not build the mesh";
        return nullptr;
    }
    // Carving comes before erosion, so that erosion keeps the agent's radius clear of obstacles as
    // well as of outer edges.
    for (const NavBox& b : geometry.obstacles) CarveObstacle(ctx, b, s, *chf);
    // The distance field has to exist before the regions, which are grown from it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "Recast could not build the mesh";
        return nullptr;
    }
    if (poly->npolys == 0) {
        error = "no surface is wide and clear enough for the agent";
        return nullptr;
    }
    // Detour refuses this many vertices because its polygons hold 16-bit indices; checking first
    // gives a clearer reason.
    if (poly->nverts >= 0xffff) {
        error = "the scene is too large for one navigation tile";
        return nullptr;
    }
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent in world units, not in the cell counts given to Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "Detour could not pack the mesh";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; until then it must be
    // freed here.
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kMaxQueryNodes))) {
        error = "Detour could not set up its query";
        return nullptr;
    }
    nav->settings_ = s;
    nav->polygons_ = poly->npolys;
    return nav;
}

// Detour reports success even when it finds no polygon, so a zero reference counts as a miss too.
// The outputs are written only on success, and callers can rely on their old values after a false.
bool NavMesh::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out, NavPolyRef* ref) const {
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &found, nearest)) || !found)
        return false;
    // Detour clamps the search box into the tile, so a point far above or below it still finds
    // polygons: keep only what lies inside the box asked for.
    const glm::vec3 at(nearest[0], nearest[1], nearest[2]);
    // With a half extent of 2 in y, a point 5 above the floor gives off.y of 5 and is refused.
    const glm::vec3 off = glm::abs(at - point);
    if (off.x > halfExtents.x || off.y > halfExtents.y || off.z > halfExtents.z) return false;
    out = at;
    if (ref) *ref = found;
    return true;
}

}  // namespace engine
