#pragma once
// MeshText: a UI text on the same generator that, after each mesh build (effects included),
// hands a MeshTextInfo to its `onMeshBuilt` callback: the counts and, per visible character,
// its quad in the text's local units (corners top-left, top-right, bottom-right, bottom-left)
// and the index of its code point in the text. Each build makes a new info, so one a script
// keeps stays as it was. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

class MeshTextInfo {
 public:
  int characterCount = 0;  // code points of the text
  int visibleCharacterCount = 0;
  int lineCount = 0;
  int vertexCount = 0;  // of the mesh after its effects
  std::vector<Vector3> corners;  // four per visible character
  std::vector<int> charIndices;  // one per visible character
};

class MeshText : public Text {
 public:
  using MeshBuilt = std::function<void(std::shared_ptr<MeshTextInfo>)>;
  const MeshBuilt& onMeshBuilt() const { return onMeshBuilt_; }
  void SetOnMeshBuilt(MeshBuilt callback) { onMeshBuilt_ = std::move(callback); }
  // Of the last build; null before the first.
  const std::shared_ptr<MeshTextInfo>& info() const { return info_; }

 protected:
  void UpdateGeometry() override;

 private:
  MeshBuilt onMeshBuilt_;
  std::shared_ptr<MeshTextInfo> info_;
};

}  // namespace engine
