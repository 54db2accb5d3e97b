#pragma once
// Turns a block of RGBA pixels into closed outline polygons and a triangle
// mesh covering every pixel whose alpha passes a tolerance: alpha to a pixel
// mask, optional growth, a mask of pixel corners, tracing of outer contours
// and holes, fitting to fewer segments pushed one unit outward, cost-driven
// vertex removal that never cuts into the shape, clipping to the contour's
// box, rounding to whole pixels and triangulation (libtess2).
//
// Coordinates are pixel units of the block: x along a row, y across rows, in
// the order the pixels are handed in; pixel (x, y) covers the square from
// corner (x, y) to corner (x + 1, y + 1).
//
// Threads: a generator is built on the stack for one job and used by one
// thread; nothing is shared.

#include <cstdint>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/dynamic_bitset.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class SpriteMeshGenerator
{
public:
    // Meshes index their vertices with 16 bits: Decompose writes nothing past this count.
    static constexpr int kMaxVertices = 65535;

    struct vertex
    {
        vertex() : p(0.0F, 0.0F), n(0.0F, 0.0F), s(0), c(0.0F), cost(0.0F), t(0.0F) {}
        explicit vertex(const Vector2f& pos) : p(pos), n(0.0F, 0.0F), s(0), c(0.0F), cost(0.0F), t(0.0F) {}

        Vector2f p;   // position
        Vector2f n;   // outward normal
        int s;        // side: -1 convex, +1 concave
        float c;      // accumulated cost
        float cost;   // removal cost; -1: may not be removed
        float t;      // shift distance of the neighbours when removed
    };

    // A grid of cells; bit x + y * width stands for cell (x, y). Built from
    // pixels it is the corner grid: (pixel width + 1) x (pixel height + 1).
    class mask
    {
    public:
        mask() : m_Width(0), m_Height(0) {}
        // alphaTolerance: a pixel is solid when its alpha is above it.
        // extrude: grow the solid pixels by this city-block distance first.
        mask(const ColorRGBA32* pixels, int width, int height, uint8_t alphaTolerance, unsigned extrude);

        int width() const { return m_Width; }
        int height() const { return m_Height; }
        // True when (x, y) is inside the grid and set.
        bool tst(int x, int y) const;
        // Clear / toggle a cell; cells outside the grid are ignored.
        void rst(int x, int y);
        void inv(int x, int y);
        // The lowest set index, or -1.
        int first() const;

    private:
        int m_Width;
        int m_Height;
        dynamic_bitset m_Bits;
    };

    class path
    {
    public:
        path() : m_Width(0), m_Height(0), m_Sign('+'), m_Area(0.0F) { m_Min = Vector2f(0.0F, 0.0F); m_Max = Vector2f(0.0F, 0.0F); }
        // Stores the traced contour, fits it and pushes it offset units outward.
        path(const std::vector<vertex>& vertices, int width, int height, int sign, float area, float offset);

        // For paths filled directly from given outlines: stores the size and
        // recomputes the bounding box, with no fitting or simplification.
        void SetSizeUnOptimized(int width, int height);

        // Restores the fitted contour and removes vertices down to
        // count * (1 - detail), at least 5; clips outer contours to the box.
        void simplify(float detail);

        std::vector<vertex>& GetVertices() { return m_Vertices; }
        const std::vector<vertex>& GetVertices() const { return m_Vertices; }
        int GetSign() const { return m_Sign; }       // '+' outer contour, '-' hole
        float GetArea() const { return m_Area; }     // absolute traced area
        Vector2f GetMin() const { return m_Min; }    // bounding box, clamped to the block
        Vector2f GetMax() const { return m_Max; }

    private:
        friend class SpriteMeshGenerator;
        void opt(float offset);
        void fit(std::vector<int>& out, int s, int e) const;
        void dec(int i);
        void inf(int i);
        void bbox();
        void cve_cost(int i);
        void cvx_cost(int i);
        int min_cost() const;
        bool select();
        // Edges touching removed are skipped: they go with the vertex.
        bool self_intersect(const Vector2f& a, const Vector2f& b, const Vector2f& removed) const;
        void clip();
        void clip_edge(int code);

        std::vector<vertex> m_Vertices;
        int m_Width;
        int m_Height;
        int m_Sign;
        float m_Area;
        Vector2f m_Min;
        Vector2f m_Max;
        std::vector<vertex> m_Saved;
        std::vector<int> m_Queue;
    };

    // Builds the paths. detail < 0: automatic; else (clamped to [0, 1]) each
    // path keeps count * (1 - detail) vertices, at least 5.
    void MakeShape(const ColorRGBA32* pixels, int width, int height, float detail, uint8_t alphaTolerance,
                   bool holeDetection, unsigned extrude, float offset);

    // A copy of path index with its collinear vertices removed.
    path GetOptimizedPath(int index) const;

    // Triangulates all paths (non-zero winding). Without paths, or when the
    // mesh would need more than kMaxVertices vertices, the outputs are left
    // untouched and false is returned. round: vertices to whole pixels.
    bool Decompose(dynamic_array<Vector2f>* outVertices, dynamic_array<uint16_t>* outIndices, bool round = true);

    // False without paths; else the union of the paths' bounding boxes.
    bool FindBounds(Rectf& rect) const;

    // Open to the driver, which may fill paths from given outlines.
    std::vector<path>& GetPaths() { return m_Paths; }
    const std::vector<path>& GetPaths() const { return m_Paths; }

    // The mask being traced and consumed (empty after MakeShape).
    const mask& GetWorkMask() const { return m_Work; }

private:
    struct cell
    {
        int x, y;
        bool operator==(const cell& o) const { return x == o.x && y == o.y; }
    };
    bool contour(std::vector<vertex>& out, int& sign, float& area);
    bool trace(const cell& prev, const cell& cur, cell& next) const;
    void invmask(const std::vector<vertex>& v);

    std::vector<path> m_Paths;
    mask m_Reference;
    mask m_Work;
};
