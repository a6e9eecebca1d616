#pragma once
// The host-side multicast callback that host code declares its callback slots with. A value:
// copies share one immutable invocation list, so a call in flight keeps the list it started
// with while the slot is combined or removed from. Entries compare by target and method, so
// callbacks bound to one script adapter are equal. Calling is main thread only (it may call into
// Lua); dropping a copy is safe from any thread (script references are released deferred).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace script {

class DelegateAdapter;

// Distinguishes callback types of the same shape (one per row of the type table).
template <int N>
using DelegateRow = std::integral_constant<int, N>;

template <class Sig, class Tag = void>
class Delegate;

template <class T>
struct IsDelegate : std::false_type {};
template <class Sig, class Tag>
struct IsDelegate<Delegate<Sig, Tag>> : std::true_type {};

template <class R, class... A, class Tag>
class Delegate<R(A...), Tag> {
 public:
  using Result = R;
  using Method = R (*)(void* target, const A&... args);

  struct Entry {
    std::shared_ptr<void> target;
    Method method = nullptr;
    // The script adapter behind the target, when there is one (owned through `target`).
    DelegateAdapter* adapter = nullptr;
    friend bool operator==(const Entry& a, const Entry& b) {
      return a.target == b.target && a.method == b.method;
    }
  };

  Delegate() = default;
  Delegate(std::nullptr_t) {}  // NOLINT: an empty slot
  // A host callable; each such conversion is its own target, equal only to its copies.
  // Another callback type never converts implicitly, even of the same shape.
  template <class F, class = std::enable_if_t<!IsDelegate<std::decay_t<F>>::value &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_r_v<R, F&, const A&...>>>
  Delegate(F f)  // NOLINT: host lambdas fill slots directly
      : Delegate(Bind(std::make_shared<F>(std::move(f)),
                      [](void* t, const A&... args) -> R { return (*static_cast<F*>(t))(args...); })) {}

  // One entry calling `method` on `target`.
  static Delegate Bind(std::shared_ptr<void> target, Method method, DelegateAdapter* adapter = nullptr) {
    Delegate d;
    d.list_ = std::make_shared<const List>(List{Entry{std::move(target), method, adapter}});
    return d;
  }

  explicit operator bool() const { return list_ != nullptr; }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  const Entry& entry(std::size_t i) const { return (*list_)[i]; }

  // Calls every entry in order and answers the last result. Throws std::bad_function_call
  // when empty; an exception from an entry stops the walk and propagates.
  R operator()(const A&... args) const {
    if (!list_) throw std::bad_function_call();
    const std::shared_ptr<const List> hold = list_;
    const List& list = *hold;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i].method(list[i].target.get(), args...);
    return list.back().method(list.back().target.get(), args...);
  }

  // a's entries, then b's.
  friend Delegate operator+(const Delegate& a, const Delegate& b) {
    if (!a) return b;
    if (!b) return a;
    List joined(*a.list_);
    joined.insert(joined.end(), b.list_->begin(), b.list_->end());
    return Delegate(std::move(joined));
  }
  // a without the last run of entries equal to b's list; a unchanged when there is none.
  friend Delegate operator-(const Delegate& a, const Delegate& b) {
    if (!a || !b || b.size() > a.size()) return a;
    const List& la = *a.list_;
    const List& lb = *b.list_;
    for (std::size_t start = la.size() - lb.size() + 1; start-- > 0;) {
      if (std::equal(lb.begin(), lb.end(), la.begin() + static_cast<std::ptrdiff_t>(start))) {
        List rest(la.begin(), la.begin() + static_cast<std::ptrdiff_t>(start));
        rest.insert(rest.end(), la.begin() + static_cast<std::ptrdiff_t>(start + lb.size()), la.end());
        return Delegate(std::move(rest));
      }
    }
    return a;
  }
  // This callback without entry i.
  Delegate Without(std::size_t i) const {
    List rest(*list_);
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    return Delegate(std::move(rest));
  }
  Delegate& operator+=(const Delegate& b) { return *this = *this + b; }
  Delegate& operator-=(const Delegate& b) { return *this = *this - b; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    if (a.list_ == b.list_) return true;
    return a.list_ && b.list_ && *a.list_ == *b.list_;
  }

 private:
  using List = std::vector<Entry>;
  explicit Delegate(List list) {
    if (!list.empty()) list_ = std::make_shared<const List>(std::move(list));
  }

  std::shared_ptr<const List> list_;  // null when empty, never an empty list
};

}  // namespace script
