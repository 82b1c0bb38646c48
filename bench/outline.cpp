// Outline refresh against reference geometry libraries, on the same random overlapping layouts
// (fixed seeds, N circles of radius 1 to 4): this project's exact outline with hull sampling, the
// same with every disc and wall mesh rebuilt, Clipper's union of the circles as 64-gons, and
// CGAL's exact union of circular arcs. Prints how many times faster the outline is. The references
// take seconds at the largest sizes, so there they run a single iteration.
#include "oxygen/CircleMeshes.h"
#include "oxygen/CircleOutline.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Both the registrations in main and the rows of the ratio table run over this list, so a size
// added here shows up in both.
constexpr int c_Sizes[] = {10, 50, 200, 1000, 5000};
// From this size on the references run once instead of for the usual minimum time.
constexpr int c_SingleRunSize = 1000;

// The seed depends on the count alone, so every benchmark gets the same circles for a given N and
// their times can be compared.
std::vector<OutlineCircle> MakeLayout(int _Count)
{
    std::mt19937 random(uint32_t(1000 + _Count));
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // The square's area is 9 units per circle at every N, which keeps the overlap alike as N
    // grows: the side is about 9.5 for 10 circles and 212 for 5000. A circle covers 22 units on
    // average, so the discs lie more than two deep.
    float side = 3.f * std::sqrt(float(_Count));
    std::vector<OutlineCircle> circles;
    // Braced initialisers are evaluated left to right, so the draws go x, z, radius; reordering
    // them changes every layout.
    for (int i = 0; i < _Count; ++i)
        circles.push_back({{unit(random) * side, 0.f, unit(random) * side}, 1.f + 3.f * unit(random), true});
    return circles;
}

void Outline(benchmark::State& _State)
{
    std::vector<OutlineCircle> circles = MakeLayout(int(_State.range(0)));
    CircleOutline outline;
    OutlineSettings settings;
    for (auto _ : _State)
    {
        outline.Refresh(circles, nullptr, settings);
        benchmark::DoNotOptimize(outline.GetArcGroups().data());
    }
    _State.counters["groups"] = double(outline.GetArcGroups().size());
}

void OutlineAndMeshes(benchmark::State& _State)
{
    std::vector<OutlineCircle> circles = MakeLayout(int(_State.range(0)));
    CircleOutline outline;
    OutlineSettings settings;
    // There is one disc per circle, known up front, while the number of walls is known only after
    // a refresh.
    std::vector<MeshBuffers> walls, discs(circles.size());
    for (auto _ : _State)
    {
        outline.Refresh(circles, nullptr, settings);
        auto groups = outline.GetArcGroups();
        // The list never shrinks, so the buffers of earlier iterations stay in place to be written
        // again; entries past the current group count are left as they were.
        walls.resize(std::max(walls.size(), groups.size()));
        for (size_t i = 0; i < groups.size(); ++i)
            BuildBorderMesh(groups[i].m_Hull, 1.f, 0.5f, walls[i]);
        for (size_t i = 0; i < circles.size(); ++i)
            BuildDiscMesh(circles[i].m_Radius, settings.m_PerimeterOffset, 0.2f, discs[i]);
        benchmark::DoNotOptimize(walls.data());
        benchmark::DoNotOptimize(discs.data());
    }
}

// The circles are turned into polygons inside the timed loop, so that conversion is part of
// Clipper's figure.
void ClipperPolygons(benchmark::State& _State)
{
    std::vector<OutlineCircle> circles = MakeLayout(int(_State.range(0)));
    constexpr int sides = 64;
    // Clipper works on integers, so coordinates are kept to 1/10000 of a unit: x = 2.5 becomes
    // 25000.
    constexpr double scale = 1e4;
    ClipperLib::Paths paths(circles.size(), ClipperLib::Path(sides));
    ClipperLib::Paths solution;
    for (auto _ : _State)
    {
        for (size_t i = 0; i < circles.size(); ++i)
        {
            const OutlineCircle& c = circles[i];
            // The first corner is not repeated at the end, as the path is added as closed. The
            // corners lie on the circle and the sides cut inside it, by about 0.005 at radius 4.
            for (int k = 0; k < sides; ++k)
            {
                double angle = 2.0 * M_PI * k / sides;
                paths[i][size_t(k)] = {
                    ClipperLib::cInt(std::llround((c.m_Center.x + c.m_Radius * std::cos(angle)) * scale)),
                    ClipperLib::cInt(std::llround((c.m_Center.z + c.m_Radius * std::sin(angle)) * scale))};
            }
        }
        // Added paths pile up in a Clipper object, so each iteration needs a new one.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        // All circles wind the same way, so where they overlap the winding number is 2 or more and
        // non-zero filling keeps the area solid; even-odd filling would cut holes there.
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(solution.data());
    }
    // Holes come back as paths of their own, so a ring of circles counts as two loops here but as
    // one piece in CgalArcs.
    _State.counters["loops"] = double(solution.size());
}

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Gps_circle_segment_traits_2<Kernel>;
using PolygonSet = CGAL::General_polygon_set_2<Traits>;

// A general polygon takes only x-monotone edges, so the circle is split into an upper and a lower
// arc. Circle_2 expects the squared radius, computed here in the exact number type so no rounding
// enters.
Traits::General_polygon_2 ToPolygon(const OutlineCircle& _Circle)
{
    Kernel::FT radius(_Circle.m_Radius);
    Traits::Curve_2 curve(
        Kernel::Circle_2(Kernel::Point_2(_Circle.m_Center.x, _Circle.m_Center.z), radius * radius));
    std::vector<boost::variant<Traits::Point_2, Traits::X_monotone_curve_2>> pieces;
    Traits().make_x_monotone_2_object()(curve, std::back_inserter(pieces));
    Traits::General_polygon_2 polygon;
    // The variant can also hold a lone point, on which boost::get would throw; radii of at least 1
    // yield only arcs.
    for (const auto& piece : pieces)
        polygon.push_back(boost::get<Traits::X_monotone_curve_2>(piece));
    return polygon;
}

void CgalArcs(benchmark::State& _State)
{
    std::vector<OutlineCircle> circles = MakeLayout(int(_State.range(0)));
    size_t faces = 0;
    for (auto _ : _State)
    {
        std::vector<Traits::General_polygon_2> polygons;
        for (const OutlineCircle& circle : circles)
            polygons.push_back(ToPolygon(circle));
        // The set is new in each iteration because join adds to what it already holds.
        PolygonSet set;
        set.join(polygons.begin(), polygons.end());
        faces = set.number_of_polygons_with_holes();
        benchmark::DoNotOptimize(faces);
    }
    _State.counters["pieces"] = double(faces);
}

// Keeps each benchmark's CPU time per iteration for the ratio table: on a shared machine it
// shifts less than wall time, and every benchmark here runs on one thread.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& _Runs) override
    {
        ConsoleReporter::ReportRuns(_Runs);
        // The key is name and argument, such as "ClipperPolygons/1000". The fixed iteration count
        // is not part of args, so single runs are found under the same form of key.
        for (const Run& run : _Runs)
            m_Seconds[run.run_name.function_name + "/" + run.run_name.args] =
                run.cpu_accumulated_time / double(run.iterations);
    }

    void PrintRatios() const
    {
        std::printf("\nCPU time per refresh\n%6s %14s %14s %14s %14s %12s %12s\n", "N", "outline us",
                    "+meshes us", "clipper us", "cgal us", "clipper/out", "cgal/out");
        // The names must match those registered in main. Times are in seconds, hence the 1e6: an
        // outline of 0.000002 s against 0.0005 s for Clipper prints 2.00, 500.00 and 250.0x.
        for (int n : c_Sizes)
        {
            double outline = Get("Outline", n), meshes = Get("OutlineAndMeshes", n);
            double clipper = Get("ClipperPolygons", n), cgal = Get("CgalArcs", n);
            std::printf("%6d %14.2f %14.2f %14.2f %14.2f %11.1fx %11.1fx\n", n, outline * 1e6, meshes * 1e6,
                        clipper * 1e6, cgal * 1e6, clipper / outline, cgal / outline);
        }
        std::printf("(Clipper and CGAL ran one iteration each from N = %d on: those figures are noisier.)\n",
                    c_SingleRunSize);
    }

private:
    // A benchmark left out by a command-line filter gives NAN, which carries through the division,
    // so its columns print as nan and the rest of the row stays valid.
    double Get(const std::string& _Name, int _Count) const
    {
        auto it = m_Seconds.find(_Name + "/" + std::to_string(_Count));
        return it == m_Seconds.end() ? NAN : it->second;
    }

    std::map<std::string, double> m_Seconds;
};
} // namespace

int main(int _Argc, char** _Argv)
{
    for (auto* bench : {benchmark::RegisterBenchmark("Outline", Outline),
                        benchmark::RegisterBenchmark("OutlineAndMeshes", OutlineAndMeshes)})
    {
        for (int n : c_Sizes)
            bench->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    using Function = void (*)(benchmark::State&);
    for (auto [name, function] : {std::pair<const char*, Function>{"ClipperPolygons", ClipperPolygons},
                                  std::pair<const char*, Function>{"CgalArcs", CgalArcs}})
    {
        for (int n : c_Sizes)
        {
            // Iterations applies to a whole registration, not to one argument, so each size is
            // registered separately; otherwise the small sizes would run once too.
            auto* bench = benchmark::RegisterBenchmark(name, function)->Arg(n)->Unit(benchmark::kMicrosecond);
            if (n >= c_SingleRunSize)
                bench->Iterations(1);
        }
    }
    benchmark::Initialize(&_Argc, _Argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
