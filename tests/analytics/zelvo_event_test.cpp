/*
 * Checks which calls the analytics events make on their two client services, and what the default
 * clients write to disk. Two fakes append a line of text per call to one shared list, so a test
 * can compare a whole sequence, including the order between the services. The fixture empties the
 * list and installs the fakes before each of its tests, then removes them; some tests also clear
 * the list midway to look at one step alone. The last test works without the fixture: it selects
 * the default clients itself and reads back the file they append to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/analytics_clients.h"
#include "analytics/zelvo_event.h"
#include "core/scene/preferences.h"
#include "core/scene/scene.h"
#include "core/scene/scene_manager.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class FakeAnalytics : public game::AnalyticsServiceClient {
 public:
  void Initialize() override { Calls().push_back("analytics init"); }
  // The brackets make the ends of the id visible: the expected ids, such as "[0. Level ]", have a
  // space at their end.
  void ProgressionEvent(game::ProgressionStatus status, const std::string& id) override {
    Calls().push_back(std::string("progression ") + game::ProgressionStatusName(status) + " [" +
                      id + "]");
  }
  void DesignEvent(const std::string& id) override { Calls().push_back("design " + id); }
};

class FakeSocial : public game::SocialClient {
 public:
  bool IsInitialized() const override { return initialized; }
  // Completes at once, inside the call, so whatever done causes is recorded straight after "social
  // init". The flag is set first, so code in done that asks IsInitialized gets true.
  void Init(std::function<void()> done) override {
    Calls().push_back("social init");
    initialized = true;
    done();
  }
  void ActivateApp() override { Calls().push_back("activate"); }
  void LogAppEvent(const std::string& name, std::optional<float> value,
                   const std::map<std::string, std::string>* parameters) override {
    // std::to_string writes six decimals, so level 3 reads "3.000000". A missing value reads "-".
    Calls().push_back("app event " + name + " " + (value ? std::to_string(*value) : "-") +
                      (parameters ? " with parameters" : ""));
  }
  bool initialized = false;
};

class Analytics : public testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    game::SetAnalyticsServiceClient(std::make_unique<FakeAnalytics>());
    auto social = std::make_unique<FakeSocial>();
    social_ = social.get();
    game::SetSocialClient(std::move(social));
    // The level test counts on starting without a stored level: it expects 0 before it stores 3.
    engine::Preferences::SetBackend(nullptr);
    game::SetRuntimePlatformCode(std::nullopt);
  }
  void TearDown() override {
    game::SetAnalyticsServiceClient(nullptr);
    game::SetSocialClient(nullptr);
    game::SetRuntimePlatformCode(std::nullopt);
    engine::SceneManager::Reset();
  }
  FakeSocial* social_ = nullptr;
};

TEST_F(Analytics, LevelEventsGoToBothServicesWithTheStoredLevel) {
  game::ZelvoEvent::Send(game::ZelvoEventType::Win);
  // Order matters in this comparison: for each Send, the social client is called before the
  // analytics service.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"app event LevelCompleted 0.000000",
                                               "progression complete [0. Level ]"}));
  Calls().clear();
  engine::Preferences::SetInt("Level", 3);
  game::ZelvoEvent::Send(game::ZelvoEventType::Start);
  game::ZelvoEvent::Send(game::ZelvoEventType::Fail);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "app event LevelStarted 3.000000", "progression start [3. Level ]",
                         "app event LevelFailed 3.000000", "progression fail [3. Level ]"}));
}

TEST_F(Analytics, NothingIsSentForAnUnknownTypeOrInsideTheWindowsEditor) {
  // One value above and one below the known types. The list is checked only after the editor case,
  // so that single check covers all three sends.
  game::ZelvoEvent::Send(static_cast<game::ZelvoEventType>(3));
  game::ZelvoEvent::Send(static_cast<game::ZelvoEventType>(-1));
  game::SetRuntimePlatformCode(game::kWindowsEditorPlatform);
  game::ZelvoEvent::Send(game::ZelvoEventType::Start);
  EXPECT_TRUE(Calls().empty());
  game::SetRuntimePlatformCode(0);  // the editor on another system sends
  game::ZelvoEvent::Send(game::ZelvoEventType::Start);
  // One Send makes one call per service, so 2 means that this last Send alone went out.
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(Analytics, TheStartUpComponentSetsUpTheClientsOnceAndLoadsTheRestaurant) {
  // Scenes load by their place in this list: 0 is Startup, 1 is Restaurant. Startup holds two of
  // the components to show that only one does the set-up.
  engine::SceneManager::SetSceneList({
      {"Startup",
       [](engine::Scene& s) {
         s.CreateObject("Events").AddComponent<game::ZelvoEvent>();
         s.CreateObject("More events").AddComponent<game::ZelvoEvent>();
       }},
      {"Restaurant", [](engine::Scene& s) { s.CreateObject("Floor"); }},
  });
  engine::Scene& startup = engine::SceneManager::LoadNow(0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"analytics init", "social init", "activate"}));
  EXPECT_TRUE(game::ZelvoEvent::instance);
  EXPECT_NE(startup.Find("More events"), nullptr) << "the second one's object stays";

  // The restaurant becomes active with this frame, not during LoadNow, which is why the startup
  // scene could still be searched above.
  engine::SceneManager::Frame(1.0f / 60.0f);
  ASSERT_NE(engine::SceneManager::active(), nullptr);
  EXPECT_EQ(engine::SceneManager::active()->buildIndex(), 1);
  EXPECT_FALSE(game::ZelvoEvent::instance);

  // With the social client already up, a new start only logs the activation.
  Calls().clear();
  engine::SceneManager::LoadNow(0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"analytics init", "activate"}));
}

TEST(AnalyticsFile, DefaultClientsAppendOneJsonLinePerEventAndASettingSwitchesThemOff) {
  namespace fs = std::filesystem;
  const test::TempFolder temp;
  const fs::path folder = temp / "analytics";
  game::SetAnalyticsServiceClient(nullptr);
  game::SetSocialClient(nullptr);
  game::ConfigureAnalytics({true, folder});
  ASSERT_EQ(game::AnalyticsFilePath(), folder / "analytics.jsonl");

  game::AnalyticsService().Initialize();
  game::AnalyticsService().DesignEvent("Burger Station 2");
  game::Social().LogAppEvent("LevelStarted", 2.0f, nullptr);

  std::ifstream in(game::AnalyticsFilePath());
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  // Initialize writes a line of its own, so the design event is at index 1 and the social one at
  // index 2.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1]["event"], "design");
  EXPECT_EQ(events[1]["id"], "Burger Station 2");
  EXPECT_EQ(events[2]["client"], "social");
  EXPECT_EQ(events[2]["name"], "LevelStarted");
  EXPECT_EQ(events[2]["valueToSum"], 2.0);
  in.close();

  game::ConfigureAnalytics({false, folder});
  game::AnalyticsService().DesignEvent("Sushi Station 1");
  bool ran = false;
  game::Social().Init([&ran] { ran = true; });
  EXPECT_TRUE(ran) << "switched off, the clients still complete their set-up";
  std::ifstream again(game::AnalyticsFilePath());
  int lines = 0;
  for (std::string line; std::getline(again, line);) ++lines;
  // Still the three lines from before: neither the design event nor Init added one.
  EXPECT_EQ(lines, 3);
  // Leaves analytics off and without a folder for later tests in this process, as the temporary
  // folder goes away with this test.
  game::ConfigureAnalytics({false, {}});
}

}  // namespace
