/*
 * Produces the game's random numbers from one process-wide state that holds both a generator and a
 * queue of scripted values. Range, Value and Index first ask TakeScripted for a value in [0, 1]
 * and map it to their range; when it declines, they draw from Next instead. Next seeds itself on
 * first use, so calling Seed beforehand is needed only for a repeatable sequence. Nothing here
 * locks, so calls must not overlap between threads.
 */
#include "engine/math/random.h"

#include <cmath>
#include <deque>
#include <random>

namespace engine {

namespace {

// Advances x through the reference, so repeated calls on one variable yield a series of different
// words.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, since k = 0 would shift right by 64, which is undefined. The calls here
// use 7 and 45.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct RandomState {
    // All zeros is a state the generator can never leave, so Next checks seeded before touching
    // these words.
    uint64_t s[4] = {};
    bool seeded = false;
    std::deque<double> script;
    // A count rather than a flag, so nested holds work: the script resumes when the last one is
    // destroyed.
    int holds = 0;

    // Stretches one seed into the four state words. The script and the holds are left alone, so
    // reseeding does not cancel a script.
    void SeedWith(uint64_t seed) {
        uint64_t x = seed;
        for (uint64_t& v : s) v = SplitMix64(x);
        seeded = true;
    }

    uint64_t Next() {
        if (!seeded) {
            std::random_device rd;
            SeedWith((static_cast<uint64_t>(rd()) << 32) ^ rd());
        }
        // xoshiro256**
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] changes below. The updates depend on each other's results, so
        // reordering them would give a different sequence.
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }

    // Uniform in [0, n) from one 64-bit draw (multiply-shift; bias <= n / 2^64).
    uint64_t Below(uint64_t n) {
        // The 128-bit product keeps the high half: with n = 3, a draw of 2^63 gives 1.5 * 2^64,
        // and the shift leaves 1.
        return static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
    }

    bool TakeScripted(double& v) {
        if (script.empty() || holds > 0) return false;
        v = script.front();
        script.pop_front();
        if (!(v >= 0.0)) v = 0.0;  // also NaN
        if (v > 1.0) v = 1.0;
        return true;
    }
};

RandomState& State() {
    // Built on first call, so code running during static initialisation can already draw.
    static RandomState state;
    return state;
}

}  // namespace

void Random::Seed(uint64_t seed) { State().SeedWith(seed); }

Random::ScriptHold::ScriptHold() { ++State().holds; }
Random::ScriptHold::~ScriptHold() { --State().holds; }

int Random::Range(int a, int b) {
    // Returns before any draw, so an empty range uses up neither a scripted value nor a generator
    // step.
    if (a == b) return a;
    RandomState& st = State();
    // Widened because the span can exceed int: INT_MIN to INT_MAX is 4294967295.
    const int64_t lo = a, hi = b;
    double v;
    if (b > a) {
        const int64_t span = hi - lo;  // values a .. b-1
        if (st.TakeScripted(v)) {
            // For Range(0, 3), v = 0.99 gives floor(2.97) = 2, while v = 1 gives 3 and is pulled
            // back to 2 by the next line.
            int64_t k = static_cast<int64_t>(std::floor(v * static_cast<double>(span)));
            if (k > span - 1) k = span - 1;
            if (k < 0) k = 0;
            return static_cast<int>(lo + k);
        }
        return static_cast<int>(lo + static_cast<int64_t>(st.Below(static_cast<uint64_t>(span))));
    }
    // Counts down from a: Range(5, 2) has span 3, so k runs 0 to 2 and the results are 5, 4 and 3.
    const int64_t span = lo - hi;  // values a .. b+1
    if (st.TakeScripted(v)) {
        int64_t k = static_cast<int64_t>(std::floor(v * static_cast<double>(span)));
        if (k > span - 1) k = span - 1;
        if (k < 0) k = 0;
        return static_cast<int>(lo - k);
    }
    return static_cast<int>(lo - static_cast<int64_t>(st.Below(static_cast<uint64_t>(span))));
}

namespace {
float SeededUnit(RandomState& st) {
    // 24 random bits over 2^24 - 1: every value k / 16777215 in [0, 1], both ends included.
    return static_cast<float>(st.Next() >> 40) / 16777215.0f;
}
}  // namespace

float Random::Range(float a, float b) {
    RandomState& st = State();
    double v;
    const float t = st.TakeScripted(v) ? static_cast<float>(v) : SeededUnit(st);
    // The ends return a and b themselves, since a + (b - a) * 1 can miss b through rounding. The
    // clamp further down keeps rounded values in between from leaving the range.
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    float r = a + (b - a) * t;
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

float Random::Value() {
    RandomState& st = State();
    double v;
    if (st.TakeScripted(v)) return static_cast<float>(v);
    return SeededUnit(st);
}

size_t Random::Index(size_t n) {
    if (n == 0) return 0;  // nothing to draw from: no draw (like Range(a, a))
    RandomState& st = State();
    double v;
    if (st.TakeScripted(v)) {
        const double k = std::floor(v * static_cast<double>(n));
        // Catches v = 1, which would otherwise give n, one past the last index.
        if (k >= static_cast<double>(n)) return n - 1;
        return static_cast<size_t>(k);
    }
    return static_cast<size_t>(st.Below(static_cast<uint64_t>(n)));
}

void Random::Script(std::vector<double> values) {
    RandomState& st = State();
    // Replaces whatever was still queued rather than appending to it.
    st.script.assign(values.begin(), values.end());
}

void Random::ClearScript() { State().script.clear(); }

size_t Random::ScriptRemaining() { return State().script.size(); }

uint64_t Random::NextBits() { return State().Next(); }

}  // namespace engine
