/*
 * Checks that the animation setters keep three things in step: the animator's flags and layer
 * weights, the props shown on the model or bench, and the food the agent holds. The tests attach
 * props to the controller by hand, start the world, call a setter and read the result at once. The
 * seating test is the exception, since its movement takes time and has to be run through.
 */
#include <gtest/gtest.h>

#include "agents/table_controller.h"
#include "kitchen/bench_controller.h"
#include "support/game_world.h"

namespace {

using test::World;

// Makes a scene object under the given parent, ready to be assigned to a controller or bench
// field. The food props get a food tag, while tools such as the knife or the basket keep the
// default.
engine::GameObject& Prop(World& world, const std::string& name, engine::GameObject& parent,
                         const std::string& tag = "Untagged") {
  engine::GameObject& o = world.scene().CreateObject(name, &parent.transform());
  o.tag(tag);
  return o;
}

TEST(Animation, WalkEndsTheSeatedPose) {
  World world;
  auto a = world.MakeAgent("Customer", false, false, {0, 0, 0});
  world.Start();
  // The flag is set directly on the animator, so the pose is there without a table or a slide to a
  // seat.
  a.animator->SetBool("SitDown", true);
  a.anim->SetWalk(true);
  EXPECT_TRUE(a.animator->GetBool("Walk"));
  EXPECT_FALSE(a.animator->GetBool("SitDown"));
}

TEST(Animation, CarryingLayerAndFlagGoTogether) {
  World world;
  auto a = world.MakeAgent("Waiter", true, false, {0, 0, 0});
  world.Start();
  a.anim->SetWalkWithPlate(true);
  // Layer 1 holds the carrying pose. Its weight and the HavePlate flag have to change together in
  // both directions.
  EXPECT_EQ(a.animator->GetLayerWeight(1), 1.0f);
  EXPECT_TRUE(a.animator->GetBool("HavePlate"));
  EXPECT_EQ(a.animator->GetLayerWeight(0), 1.0f) << "the base layer is not touched";
  a.anim->SetWalkWithPlate(false);
  EXPECT_EQ(a.animator->GetLayerWeight(1), 0.0f);
  EXPECT_FALSE(a.animator->GetBool("HavePlate"));
}

TEST(Animation, ShakeHidesTheBenchPropAndShowsTheBasket) {
  World world;
  auto chef = world.MakeAgent("Chef", false, true, {0, 0, 0});
  engine::GameObject& model = chef.anim->gameObject();
  chef.anim->cips = &Prop(world, "Cips", model, "Fry");
  chef.anim->frayBox = &Prop(world, "Basket", model);
  // The basket starts hidden, so finding it active later proves that the setter showed it.
  chef.anim->frayBox->SetActive(false);
  engine::GameObject& benchObject = world.scene().CreateObject("FryBench");
  benchObject.tag("Fry");
  auto& bench = benchObject.AddComponent<game::BenchController>();
  bench.prop = &Prop(world, "BenchProp", benchObject);
  // The bench prop belongs to the bench, not the chef's model, so the setter needs this link to
  // reach it.
  chef.ai->bench = &bench;
  world.Start();

  chef.anim->SetShake(true);
  EXPECT_FALSE(bench.prop->activeSelf());
  EXPECT_TRUE(chef.anim->frayBox->activeSelf());
  EXPECT_TRUE(chef.animator->GetBool("ShakeShake"));
  EXPECT_EQ(chef.ai->food, chef.anim->cips);

  // Clearing the held food first shows that ending the shake assigns it again; otherwise the last
  // check would pass on the value left from the start.
  chef.ai->food = nullptr;
  chef.anim->SetShake(false);
  EXPECT_TRUE(bench.prop->activeSelf());
  EXPECT_FALSE(chef.anim->frayBox->activeSelf());
  EXPECT_FALSE(chef.animator->GetBool("ShakeShake"));
  EXPECT_EQ(chef.ai->food, chef.anim->cips);
}

TEST(Animation, CookingSettersChooseTheHeldFoodAndTheirTools) {
  World world;
  auto chef = world.MakeAgent("Chef", false, true, {0, 0, 0});
  engine::GameObject& model = chef.anim->gameObject();
  chef.anim->Burger = &Prop(world, "Burger", model, "Burger");
  chef.anim->meat = &Prop(world, "Meat", model);
  chef.anim->spatula = &Prop(world, "Spatula", model);
  chef.anim->pizza = &Prop(world, "Pizza", model, "Pizza");
  chef.anim->susi = &Prop(world, "Susi", model, "Sushi");
  chef.anim->maguro = &Prop(world, "Maguro", model);
  chef.anim->knife = &Prop(world, "Knife", model);
  world.Start();

  chef.anim->SetBurger(true);
  EXPECT_EQ(chef.ai->food, chef.anim->Burger);
  EXPECT_TRUE(chef.anim->meat->activeSelf() && chef.anim->spatula->activeSelf());
  EXPECT_TRUE(chef.animator->GetBool("Burger"));
  chef.anim->SetBurger(false);
  EXPECT_FALSE(chef.anim->meat->activeSelf() || chef.anim->spatula->activeSelf());

  // No peel on this model: only the held food and the flag change.
  chef.anim->SetPizza(true);
  EXPECT_EQ(chef.ai->food, chef.anim->pizza);
  EXPECT_TRUE(chef.animator->GetBool("Pizza"));

  chef.anim->SetSusi(true);
  EXPECT_EQ(chef.ai->food, chef.anim->susi);
  EXPECT_TRUE(chef.anim->maguro->activeSelf() && chef.anim->knife->activeSelf());
  EXPECT_TRUE(chef.animator->GetBool("Susi"));

  // The pizza and sushi setters were never switched off, so both flags are still raised here and
  // this call has to clear them together.
  chef.anim->DeActiveAllProps();
  // The flag's name is added to the failure message, because the loop would otherwise not tell
  // which one stayed on.
  for (const char* flag : {"Walk", "Pizza", "Susi", "Burger", "ShakeShake", "HavePlate"})
    EXPECT_FALSE(chef.animator->GetBool(flag)) << flag;
  EXPECT_FALSE(chef.anim->Burger->activeSelf() || chef.anim->pizza->activeSelf() ||
               chef.anim->susi->activeSelf());
}

TEST(Animation, SitDownSlidesTheAgentsOwnObjectOntoTheSeat) {
  World world;
  auto customer = world.MakeAgent("Customer", false, false, {0, 0, 0});
  engine::GameObject& tableObject = world.scene().CreateObject("Table");
  auto& table = tableObject.AddComponent<game::TableController>();
  engine::GameObject& seat = world.scene().CreateObject("Seat", &tableObject.transform());
  seat.transform().position({2.0f, 0.0f, 3.0f});
  table.indicators.targetPos = &seat.transform();
  // The angles are in degrees: 90 about y turns a forward of +z into +x, which is why forward.x is
  // expected to be 1 at the end.
  table.indicators.TargetRotation = {0.0f, 90.0f, 0.0f};
  customer.ai->myTable = &table;
  world.Run(1);
  // With the navigation agent off, only the slide moves the customer.
  customer.ai->NavmesEnabled(false);

  customer.anim->SetSitDown(true);
  EXPECT_TRUE(customer.animator->GetBool("SitDown"));
  EXPECT_NE(customer.ai->transform().position(), glm::vec3(2.0f, 0.0f, 3.0f)) << "nothing waits";
  // After 0.25 s the customer must be under way, with x between 0.1 and 2. A further 0.3 s makes
  // 0.55 s in all, by which time it must be on the seat to within 0.001.
  world.RunSeconds(0.25f);
  const glm::vec3 halfway = customer.ai->transform().position();
  EXPECT_GT(halfway.x, 0.1f);
  EXPECT_LT(halfway.x, 2.0f);
  world.RunSeconds(0.3f);
  EXPECT_LT(glm::length(customer.ai->transform().position() - glm::vec3(2.0f, 0.0f, 3.0f)), 1e-3f);
  const glm::vec3 forward = customer.ai->transform().forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-3f) << "turned to 90 degrees about y";
  // The slide moves the agent's object and the model rides along as its child, so the model's
  // local offset must stay zero.
  EXPECT_LT(glm::length(customer.anim->transform().localPosition()), 1e-6f)
      << "the model stays put";
}

}  // namespace
