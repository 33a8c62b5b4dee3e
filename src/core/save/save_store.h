// The save store: typed values (int, float, bool, list of int) under string keys.
//
// Reads come from memory. Writes change memory and mark the key dirty; the dirty keys are committed
// to an SQLite file in one transaction at most once per commit interval (Tick), on Flush, and on
// Close (the destructor closes). Setting a key to the value it already holds marks nothing, so a
// value that game code writes every frame costs a hash lookup and no SQLite call.
//
// Crash safety: the file is in WAL mode with synchronous=NORMAL. A commit is atomic; a process that
// is killed loses only the changes not yet committed (at most one commit interval), since every
// committed transaction is already in the operating system's hands. A power cut can also lose the
// commits made since the last checkpoint, but never corrupts the file. FULL would sync once a
// second for no gain against a killed process, which is how a phone ends an idle game.
//
// Damage: a file that is not a database, or fails the integrity check when it is opened, is renamed
// to "<file>.damaged-YYYYMMDD-HHMMSS" (never overwriting anything), the log says so, and the store
// starts from the newest backup that passes the check, or empty. Backups ("<file>.backup-1" is the
// newest) are written every backup interval of Tick time and at Close when something was committed.
// A store told to leave foreign files alone (a save the player named) renames only what is
// recognisably a save of this game; anything else at the path (a folder, a file of another kind,
// another program's database) is left as it is, and the store works in memory only and says why
// through ForeignReason(), not in the log. A file that cannot be opened for another reason (no
// permission, read-only, locked, disk error) is left alone and the store keeps its values in memory
// only, saying so in the log. A good backup that cannot be copied into place (a full disk) is kept
// as it is, and the store does not start empty over it: it works in memory only.
//
// One store per file: a store takes an exclusive lock on the save file itself before SQLite opens
// it and holds it until it closes (save_lock.h), so every path to the file (a symbolic or a hard
// link) finds it taken. A file whose lock another store holds, in another running game or in this
// process, is left alone entirely: the store loads nothing, works in memory only and says so
// through InUseElsewhere(), not in the log, since its owner decides what that means (refuse to
// start, or play on without saving). The lock ends with the process, so a crash leaves none.
//
// The file holds two tables: save_values (id, key, type, value), one row per key, and preferences
// (key, value) for the preferences backend below.
//
// Everything runs on the main thread; no mutex guards the store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferencesBackend;

// Every value of a save being checked (SaveValueRule::check). A getter gives the key's value
// when the key holds that type, else nothing.
class SavedValues {
 public:
  virtual ~SavedValues() = default;
  virtual bool Has(std::string_view key) const = 0;
  virtual std::optional<int> Int(std::string_view key) const = 0;
  virtual std::optional<bool> Bool(std::string_view key) const = 0;
  virtual const std::vector<int>* IntList(std::string_view key) const = 0;
};

// A value that a save must hold, if it holds the key at all: a number (int or float, or only the
// type the game reads it as), finite and from min to max. A save whose value breaks a rule is
// damaged (the game's balances: never negative, never NaN, never of a type the game would read as
// absent). A rule may instead (with an empty key) or also check the save as a whole: check, when
// set, is given every value once all rows are read and answers what is wrong, empty when nothing
// is (records that must agree with each other, or whose range only the game knows).
struct SaveValueRule {
  enum class Type { kNumber, kInt, kFloat };
  std::string key;
  double min = 0.0;
  double max = 0.0;
  Type type = Type::kNumber;
  std::function<std::string(const SavedValues&)> check;
};

struct SaveStoreSettings {
  double commitInterval = 1.0;    // seconds of Tick time between commits, at least
  double backupInterval = 300.0;  // seconds of Tick time between backups, at least
  int backupsKept = 3;
  std::vector<SaveValueRule> rules;
  // Leave a file that is not recognisably a save of this game as it is, rather than keeping it
  // aside as damage: for a path the player named, which may hold anything.
  bool leaveForeignFiles = false;
};

class SaveStore {
 public:
  // A store in memory only: it never touches a file. The fallback of Current() is one of these.
  SaveStore();
  // Opens the file (creating it and its folders if needed), recovering from damage as above.
  explicit SaveStore(const std::filesystem::path& file, SaveStoreSettings settings = {});
  // Closes (commit, backup) and, if this store is the current one, makes the fallback current.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Each getter returns defaultValue when the key is absent, or when it holds another type: then it
  // also writes one log line (once per key and type read, until the key is written again), e.g.
  //   Save key "Money" holds a float, read as int
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  // A float key in full: the store keeps floats as doubles, as the file does (REAL), so a
  // balance read and written here adds whole numbers exactly up to 2^53.
  double GetDouble(std::string_view key, double defaultValue = 0.0) const;
  bool GetBool(std::string_view key, bool defaultValue = false) const;
  std::vector<int> GetIntList(std::string_view key,
                              const std::vector<int>& defaultValue = {}) const;

  // A set replaces the key's value and type.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);  // a float key, kept in double precision
  void SetBool(std::string_view key, bool value);
  void SetIntList(std::string_view key, const std::vector<int>& value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Called once per frame with a monotonic clock in seconds: commits when something is dirty and a
  // commit interval has passed since the last commit (the first call starts the clock), and writes
  // a backup when a backup interval has passed and something was committed since the last one.
  void Tick(double nowSeconds);
  // Tick with the process's monotonic wall clock: Tick(SteadyNow()).
  void Tick();
  // That clock, in seconds.
  static double SteadyNow();
  // Commits the dirty keys now. False when the commit failed; the keys then stay dirty and the next
  // Tick tries again.
  bool Flush();
  // Commits, writes a backup if something was committed since the last one, and closes the file.
  // The store goes on working in memory only. Safe to call twice. False when the last commit
  // failed: the changes since the commit before are lost (the log says so).
  bool Close();

  bool HasFile() const;         // an SQLite file is open
  bool InUseElsewhere() const;  // the file's lock was held by another store
  // Why the file was left alone as not a save of this game ("a folder"); empty when it was not.
  const std::string& ForeignReason() const;
  const std::filesystem::path& Path() const;  // empty for a store in memory only
  std::int64_t Commits() const;               // transactions committed since opening
  std::int64_t Backups() const;               // backups written since opening

  // A preferences backend that keeps its integers in this store's file, in a table of its own, and
  // commits with it. It stays valid after the store is closed or destroyed (in memory from then
  // on).
  //   engine::Preferences::SetBackend(store.MakePreferencesBackend());
  std::unique_ptr<PreferencesBackend> MakePreferencesBackend();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
