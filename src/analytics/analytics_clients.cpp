/*
 * Turns the game's analytics and social calls into JSON lines appended to one local file. Each
 * default client method builds an event and hands it to Append, which looks up the settings in
 * force, adds the time and writes the line. The settings, the platform override and the two
 * clients sit in function-local statics, reached through small accessors that make them on first
 * use.
 */
#include "analytics/analytics_clients.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/save/save_paths.h"
#include "core/scene/log.h"

namespace game {

namespace {

std::optional<AnalyticsSettings>& Configured() {
  static std::optional<AnalyticsSettings> settings;
  return settings;
}

std::optional<int>& PlatformOverride() {
  static std::optional<int> code;
  return code;
}

// A relative XDG_DATA_HOME is ignored, not resolved. With HOME unset or empty too, the base
// becomes ./.local/share under the working directory.
std::filesystem::path DataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return base / std::string(engine::kSaveFolderName);
}

double UnixSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Appends one event as a JSON line. A folder or file that cannot be written costs one log line
// per event and nothing else: analytics never stop the game.
void Append(nlohmann::json event) {
  // Looked up again for each event, so a later ConfigureAnalytics takes effect from the next line
  // on.
  const AnalyticsSettings settings = CurrentAnalyticsSettings();
  if (!settings.enabled) return;
  const std::filesystem::path file = AnalyticsFilePath();
  // The error code keeps create_directories from throwing; its value is not read, because a
  // missing folder shows up below when the file fails to open.
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  event["time"] = UnixSeconds();
  std::ofstream out(file, std::ios::app);
  if (out) out << event.dump() << '\n';
  if (!out) engine::Log::Write("Analytics: cannot write \"" + file.string() + "\"");
}

class JsonLinesAnalytics final : public AnalyticsServiceClient {
 public:
  void Initialize() override { Append({{"client", "analytics"}, {"event", "initialize"}}); }
  void ProgressionEvent(ProgressionStatus status, const std::string& progressionId) override {
    Append({{"client", "analytics"},
            {"event", "progression"},
            {"status", ProgressionStatusName(status)},
            {"id", progressionId}});
  }
  void DesignEvent(const std::string& eventId) override {
    Append({{"client", "analytics"}, {"event", "design"}, {"id", eventId}});
  }
};

class JsonLinesSocial final : public SocialClient {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override {
    Append({{"client", "social"}, {"event", "initialize"}});
    // Set before the callback runs, which happens inside this call, so a callback asking
    // IsInitialized already gets true. Neither step depends on the event having been written.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  }
  void ActivateApp() override { Append({{"client", "social"}, {"event", "activateApp"}}); }
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>* parameters) override {
    nlohmann::json event{{"client", "social"}, {"event", "appEvent"}, {"name", eventName}};
    // An absent value or parameter map leaves its key out of the line instead of writing null.
    if (valueToSum) event["valueToSum"] = *valueToSum;
    if (parameters) event["parameters"] = *parameters;
    Append(std::move(event));
  }

 private:
  bool initialized_ = false;
};

std::unique_ptr<AnalyticsServiceClient>& AnalyticsSlot() {
  static std::unique_ptr<AnalyticsServiceClient> client;
  return client;
}

std::unique_ptr<SocialClient>& SocialSlot() {
  static std::unique_ptr<SocialClient> client;
  return client;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value cast from outside the enumeration.
  return "unknown";
}

void ConfigureAnalytics(const AnalyticsSettings& settings) { Configured() = settings; }

// Configured settings replace the environment variable as a whole: a configured empty folder means
// the data folder even when the variable names another.
AnalyticsSettings CurrentAnalyticsSettings() {
  if (Configured()) return *Configured();
  AnalyticsSettings settings;
  if (const char* value = std::getenv(kAnalyticsVariable); value && *value) {
    // The match is exact: "off" disables writing, while "OFF" would be taken as a folder name.
    if (std::string(value) == "off")
      settings.enabled = false;
    else
      settings.folder = value;
  }
  return settings;
}

std::filesystem::path AnalyticsFilePath() {
  const AnalyticsSettings settings = CurrentAnalyticsSettings();
  return (settings.folder.empty() ? DataFolder() : settings.folder) / kAnalyticsFileName;
}

AnalyticsServiceClient& AnalyticsService() {
  auto& slot = AnalyticsSlot();
  if (!slot) slot = std::make_unique<JsonLinesAnalytics>();
  return *slot;
}

SocialClient& Social() {
  auto& slot = SocialSlot();
  if (!slot) slot = std::make_unique<JsonLinesSocial>();
  return *slot;
}

// Replacing a client destroys the previous one, so a reference obtained earlier from
// AnalyticsService must not be kept across this call.
void SetAnalyticsServiceClient(std::unique_ptr<AnalyticsServiceClient> client) {
  AnalyticsSlot() = std::move(client);
}

// After nullptr, the next Social call makes a new default client that is not initialised, so Init
// has to run again.
void SetSocialClient(std::unique_ptr<SocialClient> client) { SocialSlot() = std::move(client); }

int RuntimePlatformCode() {
  // The override wins on every platform; with 7 set, ZelvoEvent::Send returns before reporting
  // anything.
  if (PlatformOverride()) return *PlatformOverride();
#if defined(_WIN32)
  return 2;  // a Windows player
#elif defined(__APPLE__)
  return 1;  // a macOS player
#elif defined(__ANDROID__)
  return 11;
#else
  return 13;  // a Linux player
#endif
}

void SetRuntimePlatformCode(std::optional<int> code) { PlatformOverride() = code; }

}  // namespace game
