#pragma once
// Scene: the active scene, its name and its root nodes. The engine owns one; scene loading
// (a later layer) clears it with DestroyNonSurvivors, renames it and adds new roots.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The active scene of the live engine (throws std::logic_error without one).
  static Scene& Active();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Root nodes in order; a copy, so a callback may change the roots meanwhile.
  std::vector<Node*> Roots() const;
  int rootCount() const { return static_cast<int>(roots_.size() - holes_); }
  Node* FindRoot(std::string_view name) const;  // first root with the name, active or not
  // Destroys at once every root not marked to survive scene changes.
  void DestroyNonSurvivors();
  // Destroys every root (engine shutdown and reset).
  void DestroyAll();

 private:
  friend class Node;
  friend class Kernel;
  std::string name_ = "Main";
  // Takes a root out, leaving a hole that a later compaction closes: destroying every root
  // in order then costs a constant per root, not a search and a shift each.
  std::unique_ptr<Node> DetachRoot(const Node* node);
  std::vector<std::unique_ptr<Node>>& roots();  // compacted first
  void Compact();
  std::vector<std::unique_ptr<Node>> roots_;  // null: a detached root's hole
  std::size_t holes_ = 0;
  std::size_t searchFrom_ = 0;  // where the last detached root was
};

}  // namespace engine
