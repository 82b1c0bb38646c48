// Cost of one physics step with N trigger colliders that all move a little each step. The colliders
// are spread at a fixed density (the area grows with N), so a linear broad phase keeps the time per
// collider flat from 100 to 10 000.
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

struct Scene
{
    Engine::PhysicsWorld world;
    std::vector<Engine::BodyId> bodies;
    std::vector<glm::vec3> homes;
};

// Kinematic bodies placed by their owner each step, as the component layer moves animated objects.
void Fill(Scene& _Scene, int _Count)
{
    std::mt19937 random(42);
    const float side = 2.f * std::sqrt(float(_Count)); // four colliders per 16 square metres
    std::uniform_real_distribution<float> place(0.f, side);
    for (int i = 0; i < _Count; ++i)
    {
        const glm::vec3 home(place(random), 0.5f, place(random));
        Engine::BodyDesc body;
        body.position = home;
        body.kinematic = true;
        body.userData = uint64_t(i);
        const Engine::BodyId id = _Scene.world.CreateBody(body);
        Engine::ColliderDesc collider;
        collider.shape = i % 4 == 0 ? Engine::Shape::Box(glm::vec3(0.4f)) : Engine::Shape::Sphere(0.4f);
        collider.body = id;
        collider.isTrigger = true;
        collider.userData = uint64_t(i);
        (void)_Scene.world.CreateCollider(collider);
        _Scene.bodies.push_back(id);
        _Scene.homes.push_back(home);
    }
}

void PhysicsStep(benchmark::State& _State)
{
    const int count = int(_State.range(0));
    Scene scene;
    Fill(scene, count);
    int step = 0;
    size_t events = 0;
    for (auto _ : _State)
    {
        const float t = float(step++) * 0.02f;
        for (int i = 0; i < count; ++i)
        {
            const float phase = float(i) * 0.37f;
            const glm::vec3 offset(0.3f * std::sin(t * 3.f + phase), 0.f, 0.3f * std::cos(t * 2.f + phase));
            scene.world.SetBodyPosition(scene.bodies[i], scene.homes[i] + offset);
        }
        const auto report = scene.world.Step(0.02f);
        events += report.size();
        benchmark::DoNotOptimize(report.data());
    }
    _State.SetComplexityN(count);
    _State.counters["events/step"] = double(events) / double(_State.iterations());
    _State.counters["ns/collider"] =
        benchmark::Counter(double(count) * double(_State.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(PhysicsStep)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
