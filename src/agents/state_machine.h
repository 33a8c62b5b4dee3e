// The generic state machine that runs every agent's behaviour.
//
// A StateMachine<T> holds the one current state of its owner and forwards the owner to that
// state's operations. States are shared objects (std::shared_ptr); the machine keeps the current
// one alive while it is current, and drops it on the next change.
//
// ChangeState(next), in this order: the current state's ExitState (if there is one), then
// currentState = next, then next's EnterState. There is no identity test: changing to the state
// that is already current exits and enters it again.
//
// A state's operations may change the state of the same machine while they run (a state that
// finishes its order makes its owner start the next one from inside UpdateState). The machine
// keeps the running state alive until its operation returns, so such a change never destroys a
// state under its own feet.
#pragma once

#include <memory>

namespace StateStuff {

template <class T>
class State : public std::enable_shared_from_this<State<T>> {
 public:
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Once, when the machine switches to this state.
  virtual void EnterState(T& _owner) = 0;
  // Once, when the machine switches away from this state.
  virtual void ExitState(T& _owner) = 0;
  // On each Update of the machine while this state is current.
  virtual void UpdateState(T& _owner) = 0;

 protected:
  State() = default;
};

template <class T>
class StateMachine {
 public:
  explicit StateMachine(T& _o) : Owner(_o) {}
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // The current state, or none before the first ChangeState.
  const std::shared_ptr<State<T>>& currentState() const { return currentState_; }

  void ChangeState(std::shared_ptr<State<T>> _newstate) {
    if (std::shared_ptr<State<T>> leaving = currentState_) leaving->ExitState(Owner);
    currentState_ = std::move(_newstate);
    std::shared_ptr<State<T>> entering = currentState_;
    entering->EnterState(Owner);
  }

  void Update() {
    if (std::shared_ptr<State<T>> running = currentState_) running->UpdateState(Owner);
  }

 private:
  std::shared_ptr<State<T>> currentState_;

 public:
  // The owner handed to every state operation; set once by the constructor.
  T& Owner;
};

// The first-instance pattern of the game's states: the first object of a state class ever
// constructed is kept as that class's _instance and offered as Instance(); Instance() makes one
// when none exists yet. _instance is never cleared, so Instance() keeps naming the same object.
//
//   class IdleState : public State<AI>, public FirstInstance<IdleState> { ... };
//
// X must be made with std::make_shared (as every state of the game is) for its first object to
// be kept; a first object that is gone before anyone asked for Instance() is simply forgotten.
template <class X>
class FirstInstance {
 public:
  static std::shared_ptr<X> Instance() {
    if (!_instance && first_) {
      // The object is fully constructed by now; it is shared unless it lives elsewhere.
      if (auto shared = static_cast<X*>(first_)->weak_from_this().lock())
        _instance = std::static_pointer_cast<X>(shared);
    }
    if (!_instance) _instance = std::make_shared<X>();
    return _instance;
  }

 protected:
  FirstInstance() {
    if (!_instance && !first_) first_ = this;
  }
  ~FirstInstance() {
    if (first_ == this) first_ = nullptr;
  }
  FirstInstance(const FirstInstance&) = delete;
  FirstInstance& operator=(const FirstInstance&) = delete;

  static inline std::shared_ptr<X> _instance;

 private:
  // The first object constructed, until Instance() takes it into _instance.
  static inline FirstInstance* first_ = nullptr;
};

}  // namespace StateStuff
