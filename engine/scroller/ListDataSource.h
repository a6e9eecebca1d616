#pragma once
// ListDataSource: what a ListScroller asks of the code that owns the data. Main thread only.

namespace engine {

class ListScroller;
class ListCellView;

class ListDataSource {
 public:
  virtual ~ListDataSource() = default;
  virtual int GetNumberOfCells(ListScroller& scroller) = 0;
  // Length along the scroll axis of the cell that shows `dataIndex`.
  virtual float GetCellViewSize(ListScroller& scroller, int dataIndex) = 0;
  // A view ready to show (typically ListScroller::GetCellView of a template, activated and
  // filled); the scroller places it. Null leaves the cell empty.
  virtual ListCellView* GetCellView(ListScroller& scroller, int dataIndex, int cellIndex) = 0;
};

}  // namespace engine
