#pragma once
// Heap: an indexed binary heap over elements that carry their own slot (`HeapIndex`), so a
// changed key is re-sorted in place. Equal elements never swap: an element keeps its place
// against an equal parent or child, and of two equal children the left one rises.
// Main thread only.

#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarnel {

template <class T>
class Heap {
 public:
  // A plain function: the order is asked on every move, and a call through a type-erased
  // wrapper showed in the build's profile.
  using Before = bool (*)(const T& a, const T& b);

  explicit Heap(Before before) : before_(before) {}
  virtual ~Heap() = default;

  // a before b when a.CompareTo(b) is below 0 (min) or above 0 (max).
  static Heap CreateMinHeap() { return Heap([](const T& a, const T& b) { return a.CompareTo(b) < 0; }); }
  static Heap CreateMaxHeap() { return Heap([](const T& a, const T& b) { return a.CompareTo(b) > 0; }); }
  static Heap CreateMinHeap(std::vector<T*> list) { return Heapified(CreateMinHeap(), std::move(list)); }
  static Heap CreateMaxHeap(std::vector<T*> list) { return Heapified(CreateMaxHeap(), std::move(list)); }

  int Size() const { return static_cast<int>(_A.size()); }
  T* Top() const { return _A.empty() ? nullptr : _A.front(); }
  void Reserve(std::size_t n) { _A.reserve(n); }

  void Insert(T* val) {
    _A.push_back(val);
    val->HeapIndex = Size() - 1;
    ModifyValue(Size() - 1, val);
  }

  T* ExtractTop() {
    if (_A.empty()) throw std::runtime_error("Heap underflow");
    T* top = _A.front();
    _A.front() = _A.back();
    _A.front()->HeapIndex = 0;
    _A.pop_back();
    if (!_A.empty()) Heapify(0);
    return top;
  }

  virtual void ModifyValue(int i, T* val) {
    Set(i, val);
    Heapify(i);
    if (val->HeapIndex != i) return;  // it moved down
    while (i > 0) {
      const int parent = (i - 1) / 2;
      if (!before_(*val, *_A[static_cast<std::size_t>(parent)])) break;
      Swap(i, parent);
      i = parent;
    }
  }

  // Restores the order downwards from slot i.
  virtual void Heapify(int i) {
    const int n = Size();
    for (;;) {
      int best = i;
      const int l = 2 * i + 1, r = 2 * i + 2;
      if (l < n && before_(*At(l), *At(i))) best = l;
      if (r < n && before_(*At(r), *At(best))) best = r;
      if (best == i) return;
      Swap(i, best);
      i = best;
    }
  }

  const std::vector<T*>& elements() const { return _A; }

 protected:
  std::vector<T*> _A;

 private:
  static Heap Heapified(Heap h, std::vector<T*> list) {
    h._A = std::move(list);
    for (int i = 0; i < h.Size(); ++i) h._A[static_cast<std::size_t>(i)]->HeapIndex = i;
    for (int i = h.Size() / 2; i >= 0; --i) h.Heapify(i);
    return h;
  }
  T* At(int i) const { return _A[static_cast<std::size_t>(i)]; }
  void Set(int i, T* v) {
    _A[static_cast<std::size_t>(i)] = v;
    v->HeapIndex = i;
  }
  void Swap(int i, int j) {
    T* a = At(i);
    Set(i, At(j));
    Set(j, a);
  }

  Before before_;
};

}  // namespace Tarnel
