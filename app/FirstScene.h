#pragma once
// The first scene of the client, built in code: the splash node `lanch` with its references,
// the splash picture and fade layer, the (inactive) `Main` node with the main component and
// the platform components, and the (inactive) game-manager node. Needs a live Engine.

namespace engine {
class Node;
}

struct FirstScene {
  engine::Node* lanch = nullptr;
  engine::Node* mainPic = nullptr;
  engine::Node* fadeBg = nullptr;
  engine::Node* main = nullptr;
  engine::Node* gameManager = nullptr;

  static FirstScene Build();
};
