// Outline of the breathable area: the border of the union of the active oxygen circles, computed
// exactly from circle–circle intersections (no polygon approximation).
//
// Every closed loop of the border becomes one ArcGroup: its arcs in walking order (each arc runs
// along one circle with growing angle) and the points sampled along them every perimeter offset.
// A connected group of circles that encloses an uncovered hole gives one loop for its outer
// border and one for each hole. A circle that overlaps nothing gives a lone group with one arc,
// left open by the safe angle.
//
// Layouts that touch or meet at one point stay sound: a circle touching another from inside
// counts as inside it, an identical copy adds nothing to a group (two identical lone circles
// still give two walls), and a corner on the edge of a third circle is kept only if the border
// really turns there. Nothing that is not finite ever reaches the groups.
//
// Pure geometry, no scene objects. CircleManager fills a list of circles and calls Refresh each
// time a circle changed, then reads GetArcGroups. The object keeps every buffer between calls
// (groups included), so a steady refresh allocates nothing.
#pragma once

#include "oxygen/CircleGrid.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

struct OutlineCircle
{
    glm::vec3 m_Center{0.f}; // x and z place the circle; the sampled points take its height y
    float m_Radius = 0.f;
    bool m_IsActive = true;
};

struct OutlineSettings
{
    float m_PerimeterOffset = 2.f; // spacing of the sampled points along the border
    float m_SafeAngle = 0.1f;      // degrees left open at the end of a lone circle's outline
};

class CircleOutline
{
public:
    // Circle index that stands for the player's circle in Arc::m_Circle.
    static constexpr int c_PlayerCircle = -1;
    // Circles farther out or larger than this (world units) are left out, like circles whose
    // values are not finite or whose radius is negative.
    static constexpr float c_MaxCoordinate = 1.0e6f;
    // An arc is never sampled into more points than this.
    static constexpr int c_MaxArcPoints = 1 << 16;

    // A point where the border passes from one circle (from) onto another (to). Indices are in
    // the working list: the player (when active) first, then the usable active circles in order,
    // without those lying inside another circle.
    struct Intersection
    {
        glm::vec3 m_Position{0.f};
        int m_FromIndex = 0;
        float m_FromAngle = 0.f;
        int m_ToIndex = 0;
        float m_ToAngle = 0.f;
    };

    // A piece of one circle from m_FromAngle with growing angle to m_ToAngle, through 360/0 when
    // m_ToAngle is not greater (equal angles make a whole turn). m_Circle is the index in the
    // circle list given to Refresh, or c_PlayerCircle.
    struct Arc
    {
        int m_Circle = 0;
        float m_FromAngle = 0.f;
        float m_ToAngle = 0.f;
    };

    struct Hull
    {
        std::vector<glm::vec3> m_HullXYZ; // in outline order
        std::vector<glm::vec2> m_HullXZ;  // the same points as (x, z)
    };

    struct ArcGroup
    {
        std::vector<Arc> m_Arcs;
        Hull m_Hull;
    };

    // Rebuilds the groups. _PlayerCircle may be null. Settings out of range are read safely: a
    // spacing that is not positive samples each arc by its two ends, and a safe angle outside
    // [0, 360) counts as 0.
    void Refresh(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle,
                 const OutlineSettings& _Settings);

    // Outer loops and holes of each connected group in the order of their first intersection,
    // then the lone circles in working-list order. Valid until the next Refresh.
    std::span<const ArcGroup> GetArcGroups() const { return {m_ArcGroups.data(), m_GroupCount}; }

    // Appends the points of an arc of the circle (_Center, _Radius) to the hull: evenly spread
    // from the start, end excluded; an arc shorter than one spacing gives its two ends.
    static void AddArcToHull(const Arc& _Arc, const glm::vec3& _Center, float _Radius, float _PerimeterOffset,
                             Hull& _Hull);

    // Reorders a group of intersections into loops in place and writes where each loop ends
    // (one past its last entry). The first loop starts at the first entry; each further loop at
    // the earliest entry left. After an entry comes, among those leaving the circle it arrives on,
    // the one reached first walking that circle with growing angle (one leaving at the arrival
    // angle itself is a whole turn away, like its arc); equal turns pick the earlier entry, and a
    // loop closes when its first entry comes next (or nothing is left to come).
    // Uses this object's scratch buffers.
    void OrderIntersGroup(std::span<Intersection> _IntersGroup, std::vector<int>& _LoopEnds);

private:
    // Working circle, in double precision so near-degenerate layouts stay consistent.
    struct WorkCircle
    {
        GridDisc m_Disc;
        int m_Source = 0;    // index in the caller's list, or c_PlayerCircle
        int m_Original = -1; // an identical earlier circle that stands for this one, or -1
    };

    struct PairResult
    {
        bool m_HasFirst = false;
        Intersection m_First;
        bool m_HasSecond = false;
        Intersection m_Second;
        bool m_IsApart = true;
    };

    enum class Cover
    {
        Free,
        Covered,
        Unclear // on the edge of another circle within c_Tolerance
    };

    void BuildWorkingList(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle);
    // Lists, for each working circle, the circles it may overlap.
    void FindNeighbours();
    std::span<const int> GetLater(size_t _Index) const; // those after it, ascending
    std::span<const int> GetNear(size_t _Index) const;  // all of them
    void FindAllIntersections();
    PairResult FindIntersections(int _FromIndex, int _ToIndex);
    // Fills the intersection and returns true when the point is a corner of the border.
    bool MakeIntersection(const glm::dvec2& _Position, int _FromIndex, int _ToIndex,
                          Intersection& _Intersection);
    Cover IsInsideOtherCircle(const glm::dvec2& _Position, int _FromIndex, int _ToIndex);
    static Cover GetCover(const GridDisc& _Disc, const glm::dvec2& _Position);
    int FindRoot(int _Index);
    void MergeIfNeeded(int _FromIndex, int _ToIndex);
    void BuildGroups();
    int FindNextInLoop(const Intersection& _Current, int _LoopStart) const;
    void AddLoops(std::span<Intersection> _Group);
    ArcGroup& NewArcGroup();
    void RefreshArcGroups(std::span<const OutlineCircle> _Circles, const OutlineCircle* _PlayerCircle,
                          float _PerimeterOffset);

    // Candidate circles (usable and active) before dropping contained ones, then the working list.
    std::vector<WorkCircle> m_Candidates;
    std::vector<GridDisc> m_CandidateDiscs;
    CircleGrid m_Grid;               // over the candidates
    std::vector<int> m_WorkingIndex; // per candidate: its index in m_Working, or -1 when dropped
    std::vector<WorkCircle> m_Working;
    std::vector<GridDisc> m_Discs;
    std::vector<uint8_t> m_Skip; // per working circle: 1 for duplicates, left out of intersections
    std::vector<int> m_Seen;
    std::vector<int> m_CellFill;
    std::vector<int> m_SpatialOrder; // working circles by grid cell

    struct Range
    {
        int m_Begin, m_End;
    };
    std::vector<Range> m_LaterRange; // per working circle, its later neighbours in m_Later
    std::vector<int> m_Later;
    std::vector<int> m_NearStart;
    std::vector<int> m_NearFill;
    std::vector<int> m_Near;

    std::vector<uint8_t> m_IsLone;
    std::vector<int> m_Parent;                 // union-find over working circles: connected groups
    std::vector<Intersection> m_Found;         // in spatial order of the first circle
    std::vector<Range> m_FoundRange;           // per working circle, those it found with later ones
    std::vector<Intersection> m_Intersections; // in pair order
    int m_LastCover = -1;                      // the circle that covered the last covered point
    std::vector<int> m_GroupOfRoot;
    std::vector<int> m_GroupOfIntersection;
    std::vector<int> m_GroupStart; // per group, where it starts in m_Grouped (one past the end last)
    std::vector<int> m_GroupFill;
    std::vector<Intersection> m_Grouped; // m_Intersections bucketed by group, pair order kept
    std::vector<int> m_LoopEnds;

    // OrderIntersGroup: the entries leaving each circle, sorted by circle, angle, entry.
    struct Leaving
    {
        int m_Circle;
        float m_Angle;
        int m_Entry;
    };
    std::vector<Leaving> m_Leaving;
    std::vector<uint8_t> m_Used;
    std::vector<int> m_Order;
    std::vector<Intersection> m_Reordered;

    std::vector<ArcGroup> m_ArcGroups; // pooled: only the first m_GroupCount are current
    size_t m_GroupCount = 0;
};

// True when some circle of the list (active or not) has the position nearer to its centre than
// its radius + _Range. A negative range asks for that depth inside.
bool IsPositionInside(std::span<const OutlineCircle> _Circles, const glm::vec3& _Position, float _Range);
