#pragma once
// TextExtend: letter spacing that keeps the text's horizontal alignment (left lines grow right,
// right lines grow left, centred lines grow about their middle) and an arc warp that lifts the
// glyphs near the text's middle. Lines are cut from the text at "\n"; each holds six stream
// vertices per character that is not a space or line break, so rich-text tags or tabs make the
// ranges drift: ranges are clipped to the stream and never read past it. Main thread only.

#include <string_view>
#include <vector>

#include "engine/ui/MeshEffect.h"
#include "ui/Line.h"

namespace hostui {

class TextExtend : public engine::MeshEffect {
 public:
  enum class Align { Left = 0, Center = 1, Right = 2 };

  // One text line: its vertex range and its full character count (spaces included).
  struct Line : hostui::Line {
    Line(int start, int length, int charCount) : hostui::Line(start, length), _charCount(charCount) {}
    int _charCount;
  };

  bool _useColSpacing = false;
  float _colSpacing = 0;
  bool _useWarp = false;
  float _warp = 0;
  float _warpLength = 100;

  void Apply(engine::MeshBuilder& mb) override;
  // Spaces and "\n" in the text.
  static int GetSpaceCount(std::string_view s);
  Align alignment() const { return _alignment; }

 private:
  void Space(std::string_view text);
  void Warp();

  Align _alignment = Align::Left;
  float _middleX = 0;
  std::vector<engine::UiVertex> vertexList;
};

}  // namespace hostui
