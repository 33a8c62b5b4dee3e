/*
 * Checks the order in which a state machine calls its states, that a state outlives a switch made
 * from its own update, and that FirstInstance keeps one lasting object per class. The machine
 * passes its Owner to the states, and Recording states write each call into the Owner's list, so a
 * test compares one list of strings.
 */
#include "agents/state_machine.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Owner {
  std::vector<std::string> calls;
  // Followed only when next is set, so tests that never switch from inside an update leave it
  // null.
  StateStuff::StateMachine<Owner>* machine = nullptr;
  std::shared_ptr<StateStuff::State<Owner>> next;  // what a state switches to from UpdateState
};

class Recording : public StateStuff::State<Owner> {
 public:
  explicit Recording(std::string name) : name_(std::move(name)) {}
  void EnterState(Owner& o) override { o.calls.push_back(name_ + ".Enter"); }
  void ExitState(Owner& o) override { o.calls.push_back(name_ + ".Exit"); }
  void UpdateState(Owner& o) override {
    o.calls.push_back(name_ + ".Update");
    if (o.next) {
      // The move empties o.next, so the switch happens once: b's first Update finds nothing to
      // switch to and records only "b.Update".
      auto next = std::move(o.next);
      o.machine->ChangeState(next);
      // Still running after the switch: this object must be alive here.
      o.calls.push_back(name_ + ".UpdateReturns");
    }
  }

 private:
  std::string name_;
};

using Calls = std::vector<std::string>;

TEST(StateMachine, NewMachineUpdatesNothingAndFirstChangeOnlyEnters) {
  Owner owner;
  StateStuff::StateMachine<Owner> machine(owner);
  machine.Update();
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_EQ(machine.currentState(), nullptr);
  EXPECT_EQ(&machine.Owner, &owner);

  auto a = std::make_shared<Recording>("a");
  machine.ChangeState(a);
  EXPECT_EQ(owner.calls, (Calls{"a.Enter"}));
  EXPECT_EQ(machine.currentState(), a);
}

TEST(StateMachine, ChangeExitsTheOldThenEntersTheNewEvenWhenTheSame) {
  Owner owner;
  StateStuff::StateMachine<Owner> machine(owner);
  auto a = std::make_shared<Recording>("a");
  auto b = std::make_shared<Recording>("b");
  machine.ChangeState(a);
  machine.ChangeState(b);
  // Changing to the current state is not skipped: b gets Exit and then Enter again.
  machine.ChangeState(b);
  machine.Update();
  EXPECT_EQ(owner.calls, (Calls{"a.Enter", "a.Exit", "b.Enter", "b.Exit", "b.Enter", "b.Update"}));
  EXPECT_EQ(machine.currentState(), b);
}

TEST(StateMachine, ChangeFromInsideUpdateEntersAtOnceAndUpdatesNextTime) {
  Owner owner;
  StateStuff::StateMachine<Owner> machine(owner);
  owner.machine = &machine;
  // Only the machine holds a: the switch drops the last reference while a.Update still runs.
  machine.ChangeState(std::make_shared<Recording>("a"));
  owner.next = std::make_shared<Recording>("b");
  machine.Update();
  EXPECT_EQ(owner.calls, (Calls{"a.Enter", "a.Update", "a.Exit", "b.Enter", "a.UpdateReturns"}));
  owner.calls.clear();
  machine.Update();
  EXPECT_EQ(owner.calls, (Calls{"b.Update"}));
}

class Counted : public StateStuff::State<Owner>, public StateStuff::FirstInstance<Counted> {
 public:
  void EnterState(Owner&) override {}
  void ExitState(Owner&) override {}
  void UpdateState(Owner&) override {}
};

TEST(StateMachine, TheInstanceStaysTheSameWhateverObjectsAreMadeAroundIt) {
  auto before = std::make_shared<Counted>();
  const std::shared_ptr<Counted> instance = Counted::Instance();
  ASSERT_NE(instance, nullptr);
  before.reset();
  for (int i = 0; i < 10; ++i) std::make_shared<Counted>();
  EXPECT_EQ(Counted::Instance(), instance);
}

// Needs a class of its own: Instance() must be called before any Lazy object exists, and the
// instance outlives the test that made it.
class Lazy : public StateStuff::State<Owner>, public StateStuff::FirstInstance<Lazy> {
 public:
  void EnterState(Owner&) override {}
  void ExitState(Owner&) override {}
  void UpdateState(Owner&) override {}
};

TEST(StateMachine, InstanceBeforeAnyObjectMakesOneAndKeepsIt) {
  std::shared_ptr<Lazy> made = Lazy::Instance();
  ASSERT_NE(made, nullptr);
  std::weak_ptr<Lazy> watch = made;
  // The weak pointer does not keep the object alive, so if it has not expired below, FirstInstance
  // holds a reference itself.
  made.reset();
  for (int i = 0; i < 5; ++i) std::make_shared<Lazy>();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(Lazy::Instance(), watch.lock());
}

}  // namespace
