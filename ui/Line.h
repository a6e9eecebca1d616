#pragma once
// Line: the vertex range of one line of glyphs in a UI text's triangle stream, six vertices
// per glyph: start, end = start + 6 × length − 1 (inclusive), count = 6 × length.

namespace hostui {

class Line {
 public:
  Line(int startVertexIndex, int length)
      : _startVertexIndex(startVertexIndex),
        _endVertexIndex(startVertexIndex + 6 * length - 1),
        _vertexCount(6 * length) {}

  int StartVertexIndex() const { return _startVertexIndex; }
  int EndVertexIndex() const { return _endVertexIndex; }
  int VertexCount() const { return _vertexCount; }

 private:
  int _startVertexIndex;
  int _endVertexIndex;
  int _vertexCount;
};

}  // namespace hostui
