#pragma once
// Components: a type with inputs (its fields), an optional `State` struct and a `body`.
//   struct Card { std::string title; struct State { bool open = false; };
//                 View body(State& s, Context& ctx) const; };
// The element keeps the State under the component's identity across re-renders; `ctx.state(s)`
// gives handlers a handle whose `update` changes it and schedules a re-render of this component
// only; `ctx.binding(s, &State::open)` gives controls a two-way binding.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Platform/UI/Element.h"
#include "Platform/UI/Observable.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

template <class T>
struct Binding {
  std::function<T()> get;
  std::function<void(T)> set;
  T operator()() const { return get(); }
  T value() const { return get(); }
  explicit operator bool() const { return bool(get); }
  static Binding constant(T v) {
    return {[v] { return v; }, [](T) {}};
  }
  // A binding over a variable the caller keeps alive (tests, previews).
  static Binding of(T& ref) {
    return {[&ref] { return ref; }, [&ref](T v) { ref = std::move(v); }};
  }
};

class ComponentSlotBase : public ElementSlot {
 public:
  bool dirty = true;
  std::shared_ptr<ObservationSubscriber> subscriber = std::make_shared<ObservationSubscriber>();
  EnvPtr lastEnv;
};

template <class S>
struct StateCell {
  S value;
  ElementRef element;
};

template <class S>
class StateHandle {
 public:
  StateHandle() = default;
  explicit StateHandle(std::weak_ptr<StateCell<S>> c) : cell_(std::move(c)) {}
  // Mutates the state and schedules a re-render of its component; a no-op once it is gone.
  template <class F>
  void update(F&& f) const {
    auto c = cell_.lock();
    if (!c) return;
    f(c->value);
    if (Element* e = c->element.get()) e->host.markDirty(*e);
  }
  void set(S v) const {
    update([&](S& s) { s = std::move(v); });
  }
  // The current state, or nullptr when the component has left the tree.
  const S* get() const {
    auto c = cell_.lock();
    return c ? &c->value : nullptr;
  }
  bool alive() const { return !cell_.expired(); }

 private:
  std::weak_ptr<StateCell<S>> cell_;
};

struct NoState {};

class Context {
 public:
  Context(Element& el, std::shared_ptr<void> cell) : element(el), host(el.host), cell_(std::move(cell)) {}
  Element& element;
  ViewHost& host;

  template <class S>
  StateHandle<S> state(S&) const {
    return StateHandle<S>(std::static_pointer_cast<StateCell<S>>(cell_));
  }
  template <class S, class M>
  Binding<M> binding(S& s, M S::*member) const {
    auto h = state(s);
    return {[h, member]() -> M {
              auto* v = h.get();
              return v ? v->*member : M{};
            },
            [h, member](M v) {
              auto* cur = h.get();
              if constexpr (std::equality_comparable<M>) {
                if (cur && cur->*member == v) return;
              }
              h.update([&](S& st) { st.*member = std::move(v); });
            }};
  }
  const EnvironmentValues& env() const { return *element.env; }
  // The nearest environment object of type T; the program must have provided one.
  template <class T>
  T& environment() const {
    const T* p = element.env->object<T>();
    if (!p) throw std::logic_error(std::string("missing environment object ") + typeid(T).name());
    return const_cast<T&>(*p);
  }
  template <class T>
  T* environmentIfPresent() const {
    return const_cast<T*>(element.env->object<T>());
  }

 private:
  std::shared_ptr<void> cell_;
};

namespace detail {

// A type's name without its namespaces ("skorvel::shell::GroupedNavSidebar" → "GroupedNavSidebar").
std::string componentTypeName(const char* mangled);

template <class T>
struct StateOf {
  using type = NoState;
};
template <class T>
  requires requires { typename T::State; }
struct StateOf<T> {
  using type = typename T::State;
};

template <class T>
class ComponentNode : public ViewNode {
 public:
  using S = typename StateOf<T>::type;
  explicit ComponentNode(T v) : value(std::move(v)) {}
  const void* kind() const override { return kindOf<ComponentNode<T>>(); }
  bool paintsLike(const ViewNode&) const override { return true; }

  struct Slot : ComponentSlotBase {
    std::shared_ptr<StateCell<S>> cell;
    std::optional<T> last;
  };

  void update(Element& el) const override {
    auto& slot = el.slotAs<Slot>();
    if (!slot.cell) {
      slot.cell = std::make_shared<StateCell<S>>();
      if constexpr (requires(const T& t) { { t.makeState() } -> std::convertible_to<S>; }) slot.cell->value = value.makeState();
      slot.cell->element = el.ref();
      slot.subscriber->onChange = [ref = el.ref()] {
        if (Element* e = ref.get()) e->host.markDirty(*e);
      };
    }
    bool same = false;
    if constexpr (std::equality_comparable<T>) same = slot.last && *slot.last == value;
    if (!slot.dirty && same && !el.children.empty() && slot.lastEnv && *slot.lastEnv == *el.env) return;
    slot.dirty = false;
    slot.subscriber->generation++;
    View body;
    {
      ObservationRegistrar::Scope scope(slot.subscriber);
      Context ctx(el, slot.cell);
      if constexpr (StatefulComponent<T>) body = value.body(slot.cell->value, ctx);
      else body = value.body(ctx);
    }
    if constexpr (std::equality_comparable<T>) slot.last = value;
    slot.lastEnv = el.env;
    el.reconcileSingle(body);
  }
  std::string text() const override { return {}; }
  // The component's own type name, so that a report of what painted where can name it.
  const char* debugName() const override {
    static const std::string name = componentTypeName(typeid(T).name());
    return name.c_str();
  }
  T value;
};

template <class T>
std::shared_ptr<const ViewNode> makeComponentNode(T value) {
  return std::make_shared<ComponentNode<T>>(std::move(value));
}

}  // namespace detail

}  // namespace platform::ui
