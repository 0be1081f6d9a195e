#pragma once
// The game's one random source. Main-thread only (no locking).
//
//   Random::Seed(42);
//   int i = Random::Range(0, 3);         // 0, 1 or 2
//   float f = Random::Range(0.5f, 2.0f); // [0.5, 2.0], both ends included
//   Random::Script({0.0, 0.99});         // tests / script runner: next draws are scripted
//
// The generator is xoshiro256** seeded through splitmix64; the original
// runtime's sequence is not reproduced. Until Seed() is called the source is
// seeded from std::random_device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);

    // Integers in [a, b). b == a gives a; b < a gives a value in (b, a].
    static int Range(int a, int b);
    // Floats in [a, b], both ends included (either order).
    static float Range(float a, float b);
    static float Range(int a, float b) { return Range(static_cast<float>(a), b); }
    static float Range(float a, int b) { return Range(a, static_cast<float>(b)); }
    // [0, 1], both ends included.
    static float Value();
    // An index in [0, n) (0 when n == 0); for containers larger than int.
    static size_t Index(size_t n);

    // Replaces the next draws: each Range/Value/Index call takes the next value
    // (clamped into [0, 1], NaN as 0) and maps it into the requested range:
    //   ints [a, b): a + floor(v * (b - a)), clamped to b - 1;
    //   ints b < a:  a - floor(v * (a - b)), clamped to b + 1 (the mirror image);
    //   floats:      a + (b - a) * v (v == 1 gives b exactly);
    //   Value():     v.
    // When the script runs out the seeded source takes over again. Scripted
    // draws do not advance the seeded source.
    static void Script(std::vector<double> values);
    static void ClearScript();
    static size_t ScriptRemaining();
    // While one lives, draws come from the seeded source and the script waits
    // for the draws after it: for work at start-up that scripts do not steer.
    class ScriptHold {
    public:
        ScriptHold();
        ~ScriptHold();
        ScriptHold(const ScriptHold&) = delete;
        ScriptHold& operator=(const ScriptHold&) = delete;
    };

    // 64 raw bits from the seeded source (never scripted).
    static uint64_t NextBits();
};

// `count` distinct candidates (by position), in draw order; all of them
// (shuffled) when count >= candidates.size(). Each draw picks among the
// candidates not yet taken, kept in their original order (so a scripted 0.0
// takes the first remaining one, 0.99 the last), exactly one draw per pick -
// never "draw again until new".
template <class T>
std::vector<T> PickDistinct(const std::vector<T>& candidates, size_t count) {
    std::vector<size_t> remaining(candidates.size());
    std::iota(remaining.begin(), remaining.end(), size_t{0});
    const size_t n = std::min(count, remaining.size());
    std::vector<T> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = Random::Index(remaining.size());
        out.push_back(candidates[remaining[k]]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return out;
}

}  // namespace engine
