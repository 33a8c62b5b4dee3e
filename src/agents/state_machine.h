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
// state under its own feet (a state replaced during Update goes when Update returns).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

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
  // The state class's name ("IdleState"), for summaries and the debug view.
  virtual std::string_view Name() const { return "other"; }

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
  // How many times ChangeState ran: a state entered again (the same shared state for a second
  // order) counts too, which the current state's identity cannot show.
  unsigned long long changes() const { return changes_; }

  void ChangeState(std::shared_ptr<State<T>> _newstate) {
    ++changes_;
    if (std::shared_ptr<State<T>> leaving = currentState_) leaving->ExitState(Owner);
    // While an UpdateState runs, the state it belongs to may be the one replaced here: states
    // replaced then stay alive until the machine's Update returns.
    if (updateDepth_ > 0 && currentState_) kept_.push_back(std::move(currentState_));
    currentState_ = std::move(_newstate);
    std::shared_ptr<State<T>> entering = currentState_;
    entering->EnterState(Owner);
  }

  // Runs every frame, so it copies no shared pointer: ChangeState keeps the running state.
  void Update() {
    State<T>* running = currentState_.get();
    if (!running) return;
    struct Depth {
      StateMachine& machine;
      explicit Depth(StateMachine& m) : machine(m) { ++machine.updateDepth_; }
      ~Depth() {
        if (--machine.updateDepth_ == 0) machine.kept_.clear();
      }
    } depth(*this);
    running->UpdateState(Owner);
  }

 private:
  std::shared_ptr<State<T>> currentState_;
  unsigned long long changes_ = 0;
  int updateDepth_ = 0;                          // Update calls running now
  std::vector<std::shared_ptr<State<T>>> kept_;  // states replaced while they ran

 public:
  // The owner handed to every state operation; set once by the constructor.
  T& Owner;
};

// The class-wide instance of the game's states: Instance() makes one object of X on first use
// and hands out that same object from then on, whatever other objects of X are made; _instance
// is never cleared.
//
//   class IdleState : public State<AI>, public FirstInstance<IdleState> { ... };
template <class X>
class FirstInstance {
 public:
  // A reference to the kept pointer: identity tests in per-frame code copy no shared pointer.
  static const std::shared_ptr<X>& Instance() {
    if (!_instance) _instance = std::make_shared<X>();
    return _instance;
  }

 protected:
  FirstInstance() = default;
  FirstInstance(const FirstInstance&) = delete;
  FirstInstance& operator=(const FirstInstance&) = delete;

  static inline std::shared_ptr<X> _instance;
};

}  // namespace StateStuff
