/*
 * Keeps timers in circular lists, one per slot, and moves them towards level 0 as their time
 * nears. Adding picks a level by the jiffies left; Update walks the jiffies, cascades higher slots
 * down, fires the current level 0 slot and re-arms or discards each timer. The count kept for each
 * level lets it jump over idle time, so it must match the entries linked there.
 */
#include "net/mom/TimerManager.h"

namespace mom {

namespace {
constexpr int kBits[] = {8, 6, 6, 6, 6};
// Jiffy bits covered by levels 0..k: 8, 14, 20, 26, 32.
constexpr int CoveredBits(int level) { return 8 + 6 * level; }
}  // namespace

TimerManager::TimerManager(int64_t startJiffies) : timerJiffies_(startJiffies) {
  int shift = 0;
  for (int k = 0; k < kLevels; ++k) {
    Level& level = levels_[k];
    size_t slots = size_t{1} << kBits[k];
    level.heads = std::make_unique<QueueEntry[]>(slots);
    for (size_t s = 0; s < slots; ++s) level.heads[s].Prev = level.heads[s].Next = &level.heads[s];
    level.bits = kBits[k];
    level.shift = shift;
    shift += kBits[k];
  }
}

TimerManager::~TimerManager() {
  // Break the self-references of timers still in the wheel.
  for (Level& level : levels_) {
    for (size_t s = 0; s < (size_t{1} << level.bits); ++s) {
      QueueEntry& head = level.heads[s];
      while (head.Next != &head) {
        QueueEntry& entry = *head.Next;
        Unlink(entry);
        Discard(entry);
      }
    }
  }
}

void TimerManager::Add(Timer& timer) {
  owner_.Assert();
  if (timer.started_) return;
  timer.Expires = timerJiffies_ + timer.DueTime;
  timer.started_ = true;
  timer.entry_.Owner = timer.shared_from_this();
  InternalAdd(timer.entry_);
}

void TimerManager::Remove(Timer& timer) {
  owner_.Assert();
  if (!timer.started_) return;
  // The running timer is already unlinked, so only a flag is set; discarding it here could destroy
  // it during its own callback.
  if (&timer == runningTimer_) {
    deletedRunningTimer_ = true;  // Update discards the entry once the callback returns
    return;
  }
  Unlink(timer.entry_);
  Discard(timer.entry_);
}

void TimerManager::InternalAdd(QueueEntry& entry) {
  int64_t expires = entry.Owner->Expires;
  int64_t d = expires - timerJiffies_;
  // Already overdue: it goes into the slot processed next, since its own slot has passed and comes
  // round only after a full turn.
  if (d < 0) {
    LinkTail(levels_[0].heads[timerJiffies_ & 0xFF], entry, 0);
    return;
  }
  for (int k = 0; k < kLevels - 1; ++k) {
    // At jiffy 0, a timer due at 300 has 300 left, too many for level 0 (under 256), and lands in
    // level 1, slot 300 >> 8 = 1; the cascade at jiffy 256 then puts it in level 0, slot 44.
    if (d < (int64_t{1} << CoveredBits(k))) {
      const Level& level = levels_[k];
      size_t slot = static_cast<size_t>(expires >> level.shift) & ((size_t{1} << level.bits) - 1);
      LinkTail(level.heads[slot], entry, k);
      return;
    }
  }
  const Level& top = levels_[kLevels - 1];
  LinkTail(top.heads[static_cast<size_t>(expires >> top.shift) & 0x3F], entry, kLevels - 1);
}

void TimerManager::Cascade() {
  auto jiffies = static_cast<uint32_t>(timerJiffies_);
  for (int k = 1; k < kLevels; ++k) {
    uint32_t index = (jiffies >> levels_[k].shift) & 0x3F;
    CascadeLevel(k, index);
    // A nonzero index means this level has not wrapped, so higher ones stay put. At jiffy 16384
    // level 1 is at index 0, so level 2 slot 1 cascades too.
    if (index != 0) break;
  }
}

void TimerManager::CascadeLevel(int level, uint32_t index) {
  QueueEntry list;
  MoveList(levels_[level].heads[index], list);
  while (list.Next != &list) {
    QueueEntry& entry = *list.Next;
    Unlink(entry);
    InternalAdd(entry);
  }
}

void TimerManager::Update(int64_t time) {
  owner_.Assert();
  while (time - timerJiffies_ >= 0) {
    int64_t j = timerJiffies_;
    int64_t next = SkipIdle(j, time);
    if (next > j) {
      timerJiffies_ = next;
      continue;
    }
    // Must run before the jiffy advances: a timer due exactly at j then has 0 left and joins the
    // slot fired below.
    if ((j & 0xFF) == 0) Cascade();
    timerJiffies_ = j + 1;
    QueueEntry list;
    // The slot is detached first because a re-arm can link into it again: Period 255 gives j +
    // 256, the same slot, which must wait a full turn.
    MoveList(levels_[0].heads[j & 0xFF], list);
    while (list.Next != &list) {
      QueueEntry& entry = *list.Next;
      Unlink(entry);
      Timer* timer = entry.Owner.get();  // the entry's reference holds it until Discard
      deletedRunningTimer_ = false;
      runningTimer_ = timer;
      timer->Trigger();
      runningTimer_ = nullptr;
      if (!deletedRunningTimer_ && timer->Period != 0) {
        timer->Expires = timerJiffies_ + timer->Period;
        InternalAdd(entry);
      } else {
        Discard(entry);
      }
    }
  }
  runningTimer_ = nullptr;
  deletedRunningTimer_ = false;
}

// Empty stretches of the wheel are passed in one step: with levels 0..k all empty, nothing
// can fire or cascade before the next multiple of 2^(bits covered by 0..k).
int64_t TimerManager::SkipIdle(int64_t j, int64_t time) const {
  int empty = -1;
  while (empty + 1 < kLevels && levels_[empty + 1].count == 0) ++empty;
  if (empty < 0) return j;
  if (empty == kLevels - 1) return time + 1;
  int64_t mask = (int64_t{1} << CoveredBits(empty)) - 1;
  // A boundary jiffy must be processed, as a higher slot may cascade there. With only level 0
  // empty, j = 5 jumps to 256 if time reaches that far.
  if ((j & mask) == 0) return j;
  int64_t next = (j | mask) + 1;
  return next < time + 1 ? next : time + 1;
}

void TimerManager::LinkTail(QueueEntry& head, QueueEntry& entry, int level) {
  entry.Prev = head.Prev;
  entry.Next = &head;
  head.Prev->Next = &entry;
  head.Prev = &entry;
  entry.Level = level;
  ++levels_[level].count;
}

void TimerManager::Unlink(QueueEntry& entry) {
  if (!entry.Next) return;
  entry.Prev->Next = entry.Next;
  entry.Next->Prev = entry.Prev;
  entry.Prev = entry.Next = nullptr;
  if (entry.Level >= 0) --levels_[entry.Level].count;
  entry.Level = -1;
}

// The entry is a member of the timer it owns, so it may be gone once this returns; callers must
// not touch it afterwards.
void TimerManager::Discard(QueueEntry& entry) {
  std::shared_ptr<Timer> owner = std::move(entry.Owner);  // released after the entry is cleared
  if (owner) owner->started_ = false;
}

// Moves a whole list onto an empty local head; the entries keep their level counts until
// each is unlinked from the local list.
void TimerManager::MoveList(QueueEntry& from, QueueEntry& to) {
  if (from.Next == &from) {
    to.Prev = to.Next = &to;
    return;
  }
  to.Next = from.Next;
  to.Prev = from.Prev;
  to.Next->Prev = &to;
  to.Prev->Next = &to;
  from.Prev = from.Next = &from;
}

}  // namespace mom
