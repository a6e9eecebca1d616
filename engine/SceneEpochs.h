#pragma once
// Counters that caches of data gathered from the scene compare against, so they know when to
// gather again (the graphic raycaster's list and screen bounds). Main thread only.

#include <cstdint>

namespace engine {

// Bumped whenever a node is made, moved or reordered, or a component is added or destroyed
// (or the node holding it). Activation does not count.
std::uint64_t StructureEpoch();
void NoteStructureChange();

// Bumped whenever a node is made or destroyed or a component is added or destroyed: what a
// node's component list depends on (moves and reorders leave it). Each bump is also a
// structure change.
std::uint64_t ComponentEpoch();
void NoteComponentChange();

// Bumped whenever a node's activation in the hierarchy may have changed or an object was
// renamed: with the structure, what a lookup of a node by name depends on. Any thread.
std::uint64_t LookupEpoch();
void NoteLookupChange();

// Bumped whenever a RectTransform's rect changes (its pose is Transform::poseEpoch's).
std::uint64_t RectEpoch();
void NoteRectChange();

}  // namespace engine
