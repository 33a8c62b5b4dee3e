// The two outside services the game reports to: an analytics service (progression and design
// events) and a social network's app-event log. The game talks to them only through these two
// interfaces.
//
// The default clients keep every event as one JSON line appended to analytics.jsonl in the
// game's data folder ($XDG_DATA_HOME when it is an absolute path, else ~/.local/share, then
// "idle-restaurant"). Configure switches them off or points them at another folder; so does the
// environment variable RESTAURANT_ANALYTICS ("off", or a folder), read when the default clients
// are first used. Switched off, the clients behave the same towards the game (initialisation
// completes, activation is logged) but write nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace game {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsServiceClient {
 public:
  virtual ~AnalyticsServiceClient() = default;
  virtual void Initialize() = 0;
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& progressionId) = 0;
  virtual void DesignEvent(const std::string& eventId) = 0;
};

class SocialClient {
 public:
  virtual ~SocialClient() = default;
  virtual bool IsInitialized() const = 0;
  // Calls onInitComplete once the client is ready.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const std::map<std::string, std::string>* parameters) = 0;
};

struct AnalyticsSettings {
  bool enabled = true;
  std::filesystem::path folder;  // empty: the game's data folder
};

// The environment variable that switches the default clients off ("off") or names their folder.
inline constexpr const char* kAnalyticsVariable = "RESTAURANT_ANALYTICS";
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

// Replaces the default clients' settings (taking precedence over the environment variable).
void ConfigureAnalytics(const AnalyticsSettings& settings);
// The settings in force: Configure's, else the environment variable's, else the defaults.
AnalyticsSettings CurrentAnalyticsSettings();
// The file the default clients append to under the settings in force.
std::filesystem::path AnalyticsFilePath();

// The clients in use: the default ones unless others were set.
AnalyticsServiceClient& AnalyticsService();
SocialClient& Social();
// Puts other clients in place (nullptr: back to the default one). For tests and other platforms.
void SetAnalyticsServiceClient(std::unique_ptr<AnalyticsServiceClient> client);
void SetSocialClient(std::unique_ptr<SocialClient> client);

// The platform code of the running program, as the analytics rules know it: 7 is the editor on
// Windows, in which no level events are sent. This program is never that editor, but tests may
// pretend otherwise.
inline constexpr int kWindowsEditorPlatform = 7;
int RuntimePlatformCode();
void SetRuntimePlatformCode(std::optional<int> code);  // nullopt: the real one

const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace game
