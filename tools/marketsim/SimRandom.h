#pragma once
// CSimRandom: the simulator's deterministic random numbers. Every synthetic value is drawn from a
// generator seeded with a hash of (catalogue seed, merchandise, day, ...), so that any day, minute or
// tick can be computed again on demand and comes out the same, on any machine.
//
// A value type; one generator per computation, on whatever thread computes.

#include <cmath>
#include <cstdint>

// SplitMix64's finaliser: a well-mixed 64-bit hash of a 64-bit value.
inline uint64_t Mix64(uint64_t x)
{
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

inline uint64_t HashOf(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0)
{
  return Mix64(Mix64(Mix64(Mix64(a) ^ b) ^ c) ^ d);
}

class CSimRandom
{
public:
  explicit CSimRandom(uint64_t seed) : m_state(seed) {}

  uint64_t Next()
  {
    m_state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double Uniform() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // In [0, n).
  int Below(int n) { return n <= 0 ? 0 : (int)(Uniform() * n); }
  // Standard normal (Box-Muller).
  double Gauss()
  {
    double u1, u2;
    NextNormalInputs(u1, u2);
    return Normal(u1, u2);
  }
  // The two uniforms a Gauss() draws, u1 in (0, 1] and u2 in [0, 1), for a Normal() made later (of many at once).
  void NextNormalInputs(double& u1, double& u2)
  {
    u1 = 1.0 - Uniform();
    u2 = Uniform();
  }
  static constexpr double kTwoPi = 6.283185307179586;
  static double Normal(double u1, double u2) { return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2); }

private:
  uint64_t m_state;
};

// A standard normal value that depends only on the key (random access, no generator state).
inline double GaussOf(uint64_t key)
{
  CSimRandom r(key);
  return r.Gauss();
}
