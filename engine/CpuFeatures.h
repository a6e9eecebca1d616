#pragma once
// Instruction sets chosen at run time. Vector paths compiled with target attributes ask here
// before they run; each answer is read once.

namespace engine::cpu {

inline bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    __builtin_cpu_init();  // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

// AVX2 with the bit-scan and population-count instructions mask walks use.
inline bool HasAvx2Bmi() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = HasAvx2() && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
  return has;
#else
  return false;
#endif
}

}  // namespace engine::cpu
