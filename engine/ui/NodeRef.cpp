/*
 * Walks a slash-separated path one step at a time, stopping at the first missing node.
 */
#include "engine/ui/NodeRef.h"

namespace engine {

Node* ResolveNodePath(Node* from, std::string_view path) {
  Node* n = from;
  while (n && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    // Empty steps stay put, so "a//b" equals "a/b".
    if (step == "..") n = n->parent();
    else if (!step.empty() && step != ".") n = n->FindChild(step);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n;
}

}  // namespace engine
