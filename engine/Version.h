#pragma once
// The engine's own identity, as outside SDKs are told it.

namespace engine {

inline constexpr const char* kEngineVersion = "1.4.0-headless";
// The short name that prefixes fallback report names ("<short name>LogError").
inline constexpr const char* kEngineShortName = "Hall";

}  // namespace engine
