/*
 * Checks how a scene tracks its objects through references, copies and searches. Each test builds
 * its own Scene, creates objects in it, calls Start, and then compares the addresses it gets back
 * with those of the objects it made. The reference tests destroy a target and expect the Ref to
 * read as none. The Instantiate tests fill the fields of Holder, copy a template and look at where
 * the copied fields point. The remaining tests cover lookup by name, tag and component, with
 * inactive objects as the edge case.
 */
#include <gtest/gtest.h>

#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "recorder.h"

using engine::GameObject;
using engine::Ref;
using engine::Scene;

namespace {

class Holder : public engine::Behaviour {
 public:
  Ref<GameObject> child;
  Ref<test::Recorder> childRecorder;
  Ref<GameObject> outside;
  std::vector<Ref<engine::Transform>> list;
  // The fields are listed by hand under string names, after the base class's own. Instantiate can
  // only repoint what is visited, so a new Ref member needs a line here too.
  void Visit(engine::FieldVisitor& v) override {
    Behaviour::Visit(v);
    v.Field("child", child);
    v.Field("childRecorder", childRecorder);
    v.Field("outside", outside);
    v.Field("list", list);
  }
};

TEST(References, ReadAsNoneOnceTheirObjectIsDestroyed) {
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  auto& recorder = a.AddComponent<test::Recorder>();
  scene.Start();
  Ref<GameObject> objectRef = &a;
  Ref<test::Recorder> componentRef = &recorder;
  Ref<engine::Transform> transformRef = &a.transform();
  EXPECT_TRUE(objectRef && componentRef && transformRef);

  scene.Destroy(a);  // outside a frame: at once
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(transformRef);
  EXPECT_EQ(objectRef.Get(), nullptr);

  // A new object may reuse the slot; the old reference still reads as none.
  GameObject& b = scene.CreateObject("b");
  // Liveness cannot rest on the address or slot alone: were b to land where a was, a plain pointer
  // would look valid again.
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(Ref<GameObject>(&b).Get(), &b);
}

TEST(References, DestroyedComponentAloneReadsAsNone) {
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  auto& recorder = a.AddComponent<test::Recorder>();
  scene.Start();
  Ref<test::Recorder> ref = &recorder;
  // Only the component goes. Its object stays alive, which is why a can still be asked for a
  // Recorder afterwards.
  scene.Destroy(recorder);
  EXPECT_FALSE(ref);
  EXPECT_EQ(a.GetComponent<test::Recorder>(), nullptr);
  scene.Frame(0.1f);  // the frame no longer visits it
}

TEST(Instantiate, RepointsReferencesInsideTheCopiedTreeOnly) {
  engine::ComponentRegistry::Get().Register<Holder>("Holder");
  engine::ComponentRegistry::Get().Register<test::Recorder>("Recorder");
  Scene scene;
  GameObject& outside = scene.CreateObject("outside");
  GameObject& prefab = scene.CreateTemplate("Chef");
  GameObject& child = scene.CreateObject("Hand", &prefab.transform());
  auto& childRecorder = child.AddComponent<test::Recorder>("hand");
  auto& holder = prefab.AddComponent<Holder>();
  holder.child = &child;
  holder.childRecorder = &childRecorder;
  holder.outside = &outside;
  // One element inside the copied tree and one outside it, so the list must be repointed element
  // by element and keep its order.
  holder.list = {&child.transform(), &outside.transform()};
  scene.Start();

  GameObject& copy = scene.Instantiate(prefab);
  EXPECT_EQ(copy.name(), "Chef(Clone)");
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& copiedChild = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedChild.name(), "Hand");
  auto* copiedHolder = copy.GetComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr);
  EXPECT_EQ(copiedHolder->child.Get(), &copiedChild);
  EXPECT_EQ(copiedHolder->childRecorder.Get(), copiedChild.GetComponent<test::Recorder>());
  // outside is not below the template, so the copy shares the original target.
  EXPECT_EQ(copiedHolder->outside.Get(), &outside);
  EXPECT_EQ(copiedHolder->list[0].Get(), &copiedChild.transform());
  EXPECT_EQ(copiedHolder->list[1].Get(), &outside.transform());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_FALSE(prefab.activeInHierarchy());
  EXPECT_EQ(scene.Find("Chef"), nullptr) << "templates are never found";
  EXPECT_EQ(scene.Find("Chef(Clone)"), &copy);
}

TEST(Instantiate, EachCopyPointsIntoItsOwnTree) {
  // The registry is reached through Get() and shared by the tests, so registering Holder again
  // under the same name has to be harmless.
  engine::ComponentRegistry::Get().Register<Holder>("Holder");
  Scene scene;
  GameObject& prefab = scene.CreateTemplate("Chef");
  GameObject& child = scene.CreateObject("Hand", &prefab.transform());
  prefab.AddComponent<Holder>().child = &child;
  scene.Start();
  GameObject& first = scene.Instantiate(prefab);
  GameObject& second = scene.Instantiate(prefab);
  // If the second copy were repointed at the first copy's child, its own iteration would fail.
  for (GameObject* copy : {&first, &second}) {
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copy->GetComponent<Holder>()->child.Get(),
              &copy->transform().GetChild(0)->gameObject());
  }
}

TEST(Finding, ByExactNameAndByTagAmongActiveObjects) {
  Scene scene;
  GameObject& a = scene.CreateObject("Points");
  GameObject& b = scene.CreateObject("Points2");
  b.tag("Slot");
  GameObject& c = scene.CreateObject("hidden");
  c.tag("Slot");
  c.SetActive(false);
  scene.Start();
  EXPECT_EQ(scene.Find("Points"), &a);
  EXPECT_EQ(scene.Find("points"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Slot"), &b);
  // b and c both carry the tag, but c is inactive, so the count is 1.
  EXPECT_EQ(scene.FindGameObjectsWithTag("Slot").size(), 1u);
  EXPECT_EQ(scene.Find("hidden"), nullptr);
}

TEST(Components, FoundOnTheObjectInChildrenAndInParents) {
  Scene scene;
  GameObject& root = scene.CreateObject("root");
  GameObject& mid = scene.CreateObject("mid", &root.transform());
  GameObject& leaf = scene.CreateObject("leaf", &mid.transform());
  auto& top = root.AddComponent<test::Recorder>("top");
  auto& bottom = leaf.AddComponent<test::Recorder>("bottom");
  scene.Start();
  // The upward search begins at the object itself: leaf finds its own recorder before root's,
  // while mid has none and goes on to root.
  EXPECT_EQ(leaf.GetComponentInParent<test::Recorder>(), &bottom);
  EXPECT_EQ(mid.GetComponentInParent<test::Recorder>(), &top);
  EXPECT_EQ(mid.GetComponentInChildren<test::Recorder>(), &bottom);
  EXPECT_EQ(root.GetComponent<test::Recorder>(), &top);
  EXPECT_EQ(root.GetComponentsInChildren<test::Recorder>().size(), 2u);
  leaf.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<test::Recorder>(), nullptr);
  // The true argument includes inactive objects, so the leaf just switched off is found again.
  EXPECT_EQ(mid.GetComponentInChildren<test::Recorder>(true), &bottom);
}

}  // namespace
