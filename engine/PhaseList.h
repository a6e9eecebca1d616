#pragma once
// PhaseList: the enabled objects one frame phase steps (animators, particle systems), as
// raw pointers in enabling order, so a pass walks a dense array. Each object keeps its slot;
// leaving nulls the slot, joining appends (one that joins during a pass waits for the next),
// and holes are closed after a pass once they make up half the list. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class PhaseList {
 public:
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  void Add(T* t, std::uint32_t& slot) {
    slot = static_cast<std::uint32_t>(list_.size());
    list_.push_back(t);
  }
  void Remove(const T* t, std::uint32_t& slot) {
    if (slot != kNoSlot && slot < list_.size() && list_[slot] == t) {
      list_[slot] = nullptr;
      ++holes_;
    }
    slot = kNoSlot;
  }
  // Calls step(T*) for each object present when the pass began; `slotOf` names an object's slot
  // field for the compaction afterwards.
  template <class Step, class SlotOf>
  void Pass(Step step, SlotOf slotOf) {
    const std::size_t n = list_.size();
    // The objects lie apart on the heap: their step lines are fetched a few steps ahead, what
    // they point to (for kinds that say how) at half the distance. While both land inside
    // the list one bound is checked, and a hole's lines are not worth a test (a prefetch
    // never faults). The list is indexed afresh each time: a step may make it grow. One call
    // of the step, so it is inlined.
    for (std::size_t i = 0; i < n; ++i) {
      if (i + Ahead() < n) [[likely]] {
        FetchLines(list_[i + Ahead()]);
        FetchPointees(list_[i + Ahead() / 2]);
      } else if (i + Ahead() / 2 < n) {
        FetchPointees(list_[i + Ahead() / 2]);
      }
      if (T* t = list_[i]) step(t);
    }
    if (holes_ == 0 || holes_ * 2 < list_.size()) return;
    std::size_t out = 0;
    for (T* t : list_) {
      if (!t) continue;
      slotOf(t) = static_cast<std::uint32_t>(out);
      list_[out++] = t;
    }
    list_.resize(out);
    holes_ = 0;
  }
  std::size_t size() const { return list_.size() - holes_; }

 private:
  static constexpr std::size_t kAheadBytes = 256;
  // How many objects ahead their lines are fetched (what they point to at half the distance):
  // kinds whose pointees often miss ask for more.
  static constexpr std::size_t Ahead() {
    if constexpr (requires { T::kPassAhead; }) return T::kPassAhead;
    else return 4;
  }
  // Kinds whose step reads nothing of their first bytes (the base classes' fields) say where
  // their step's fields begin.
  static std::size_t HotFrom() {
    if constexpr (requires { T::kStepFieldsFrom; }) return T::kStepFieldsFrom;
    else return 0;
  }
  static void FetchLines(const T* t) {
    for (std::size_t at = HotFrom(); at < HotEnd(); at += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(t) + at));
  }
  static void FetchPointees(const T* t) {
    if constexpr (requires { T::PrefetchPointees(t); })
      if (t) T::PrefetchPointees(t);
  }
  // And, kinds that gather them, where they end.
  static std::size_t HotEnd() {
    if constexpr (requires { T::kStepFieldsEnd; }) return T::kStepFieldsEnd;
    else return std::min(sizeof(T), HotFrom() + kAheadBytes);
  }
  std::vector<T*> list_;
  std::size_t holes_ = 0;
};

}  // namespace engine
