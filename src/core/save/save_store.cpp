#include "core/save/save_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

#include "core/scene/log.h"
#include "core/scene/preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class Kind : std::uint8_t { kNone = 0, kInt = 1, kFloat = 2, kBool = 3, kIntList = 4 };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kInt: return "int";
    case Kind::kFloat: return "float";
    case Kind::kBool: return "bool";
    case Kind::kIntList: return "int list";
    case Kind::kNone: break;
  }
  return "nothing";
}

struct Value {
  Kind kind = Kind::kNone;  // absent (never set, or deleted: when dirty, its row goes at the next commit)
  bool dirty = false;
  mutable std::uint8_t warned = 0;  // bit per type: a read as that type was logged since the last write
  union {
    int i;
    float f;
    bool b;
  };
  std::vector<int> list;
  std::int64_t row = 0;  // its row's id in the file, kept for good once given; 0: none yet
  Value() : i(0) {}
};

// Values by key: open addressing with linear probing over a power-of-two array of slots. A slot
// keeps the hash and, for keys of up to 16 bytes (all the per-frame keys), the key's bytes as two
// words, so that finding "Money" reads the key with fixed-size loads and compares two words: a few
// dozen instructions and no call. Longer keys are compared with memcmp.
// Nodes never move and are never removed (a deleted key keeps its node, marked absent): the dirty
// lists point at them, and the keys of one game are a small fixed set.
template <typename T>
class KeyTable {
 public:
  struct Node {
    std::string first;  // the key
    T second;
  };

  KeyTable() { Clear(); }

  Node* Find(std::string_view key) const {
    const std::size_t n = key.size();
    if (n > kShort) return FindLong(key);
    const Words words = ShortWords(key.data(), n);
    const std::uint64_t hash = HashWords(words, n);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.node) return nullptr;
      if (slot.hash == hash && slot.words.a == words.a && slot.words.b == words.b && slot.node->first.size() == n) {
        return slot.node;
      }
    }
  }

  Node& FindOrAdd(std::string_view key) {
    if (Node* node = Find(key)) return *node;
    return Add(key);
  }

  // Out of line: the per-frame path is a Find that hits, and stays small without it.
  [[gnu::noinline]] Node& Add(std::string_view key) {
    if ((nodes_.size() + 1) * 2 > slots_.size()) Grow();
    nodes_.push_back(std::make_unique<Node>(Node{std::string(key), T{}}));
    Place(nodes_.back().get());
    return *nodes_.back();
  }

  void Clear() {
    slots_.assign(kFirstSize, Slot{});
    mask_ = kFirstSize - 1;
    nodes_.clear();
  }

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& node : nodes_) f(*node);
  }

 private:
  static constexpr std::size_t kShort = 16;
  static constexpr std::size_t kFirstSize = 64;

  struct Words {
    std::uint64_t a = 0, b = 0;
  };
  struct Slot {
    std::uint64_t hash = 0;
    Words words;
    Node* node = nullptr;
  };

  static std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static std::uint64_t Load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // The bytes of a key of at most 16 bytes as two words; short keys overlap their loads, and the
  // loads with the length determine the key.
  static Words ShortWords(const char* p, std::size_t n) {
    if (n >= 8) return {Load64(p), Load64(p + n - 8)};
    if (n >= 4) return {Load32(p), Load32(p + n - 4)};
    if (n == 0) return {};
    const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    return {byte(0) << 16 | byte(n >> 1) << 8 | byte(n - 1), 0};
  }
  static std::uint64_t HashWords(Words words, std::size_t n) {
    std::uint64_t h = (words.a * 0x9e3779b97f4a7c15ull) ^ (words.b * 0xc2b2ae3d27d4eb4full) ^ n;
    return h ^ (h >> 32);
  }
  static std::uint64_t HashLong(std::string_view key) {
    // FNV-1a, then folded: long keys are not the per-frame ones.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 32);
  }
  static Slot SlotFor(Node* node) {
    const std::string& key = node->first;
    if (key.size() > kShort) return Slot{HashLong(key), Words{}, node};
    const Words words = ShortWords(key.data(), key.size());
    return Slot{HashWords(words, key.size()), words, node};
  }

  [[gnu::noinline]] Node* FindLong(std::string_view key) const {
    const std::uint64_t hash = HashLong(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.node) return nullptr;
      if (slot.hash == hash && slot.node->first == key) return slot.node;
    }
  }

  void Place(Node* node) {
    const Slot slot = SlotFor(node);
    std::size_t i = slot.hash & mask_;
    while (slots_[i].node) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const auto& node : nodes_) Place(node.get());
  }

  std::vector<Slot> slots_;  // at most half full, so probes stay short
  std::size_t mask_ = 0;
  std::vector<std::unique_ptr<Node>> nodes_;
};

struct PreferenceValue {
  int value = 0;
  bool dirty = false;
};

constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
// SQLITE_STATIC is a C cast in a macro: the same null destructor, said without one.
const sqlite3_destructor_type kStatic = nullptr;

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::string Quoted(const fs::path& path) {
  std::string text(1, '"');
  text += path.string();
  text += '"';
  return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// Renames without replacing anything: a hard link fails when the target exists. Where the file
// system has no hard links, falls back to a test and a rename.
bool RenameNoReplace(const fs::path& from, const fs::path& to, bool& targetExists) {
  targetExists = false;
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    targetExists = true;
    return false;
  }
  std::error_code error;
  if (fs::exists(to, error) || error) {
    targetExists = !error;
    return false;
  }
  fs::rename(from, to, error);
  return !error;
}

// Moves a damaged file (and its write-ahead log, which belongs to it) to a new name. Returns the new
// name, or an empty path when it could not be moved.
fs::path MoveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + Timestamp();
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool exists = false;
    if (RenameNoReplace(file, target, exists)) {
      std::error_code error;
      const fs::path wal = WithSuffix(file, "-wal");
      if (fs::exists(wal, error)) RenameNoReplace(wal, WithSuffix(target, "-wal"), exists);
      fs::remove(WithSuffix(file, "-shm"), error);  // rebuilt from the log; no data of its own
      return target;
    }
    if (!exists) return {};
  }
  return {};
}

// Makes a finished file durable before it is renamed into place.
void SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Runs the integrity check on an open connection. Empty when the database is sound, else the
// first complaint.
std::string IntegrityProblem(sqlite3* db, int& code) {
  sqlite3_stmt* stmt = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string problem;
  if (code == SQLITE_OK) {
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      problem = text ? text : "";
      code = SQLITE_OK;
      if (problem == "ok") problem.clear();
    } else {
      problem = sqlite3_errmsg(db);
    }
  } else {
    problem = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return problem;
}

enum class FileState { kSound, kDamaged, kUnusable };

// What the first bytes say: not a database at all, or worth opening.
FileState CheckHeader(const fs::path& file, std::string& reason) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) {
    reason = error.message();
    return FileState::kUnusable;
  }
  if (size == 0) return FileState::kSound;  // SQLite takes an empty file as a new database
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot be read";
    return FileState::kUnusable;
  }
  std::array<char, 16> header{};
  in.read(header.data(), header.size());
  if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
      std::string_view(header.data(), header.size()) != kSqliteHeader) {
    reason = "not a database";
    return FileState::kDamaged;
  }
  return FileState::kSound;
}

// Checks a backup without changing it.
FileState CheckBackup(const fs::path& file, std::string& reason) {
  if (const FileState state = CheckHeader(file, reason); state != FileState::kSound) return state;
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  FileState state = FileState::kSound;
  if (code != SQLITE_OK) {
    reason = db ? sqlite3_errmsg(db) : "cannot be opened";
    state = IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
  } else if (std::string problem = IntegrityProblem(db, code); !problem.empty()) {
    reason = problem;
    state = code == SQLITE_OK || IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
  }
  sqlite3_close(db);
  return state;
}

bool CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::path temporary = WithSuffix(to, ".restore-new");
  fs::remove(temporary, error);
  if (!fs::copy_file(from, temporary, error)) return false;
  SyncFile(temporary);
  fs::rename(temporary, to, error);
  if (error) return false;
  SyncFolder(to.parent_path());
  return true;
}

void WriteListBlob(const std::vector<int>& list, std::vector<unsigned char>& out) {
  out.resize(list.size() * 4);
  for (std::size_t n = 0; n < list.size(); ++n) {
    const auto u = static_cast<std::uint32_t>(list[n]);
    for (int byte = 0; byte < 4; ++byte) out[n * 4 + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(u >> (8 * byte));
  }
}

bool ReadListBlob(const unsigned char* data, int bytes, std::vector<int>& out) {
  if (bytes < 0 || bytes % 4 != 0) return false;
  out.resize(static_cast<std::size_t>(bytes / 4));
  for (std::size_t n = 0; n < out.size(); ++n) {
    std::uint32_t u = 0;
    for (int byte = 0; byte < 4; ++byte) u |= static_cast<std::uint32_t>(data[n * 4 + static_cast<std::size_t>(byte)]) << (8 * byte);
    out[n] = static_cast<int>(u);
  }
  return true;
}

// Turns off SQLite's memory statistics, which take a global mutex on every allocation. Takes effect
// only before SQLite's first use in the process; later it is refused and changes nothing.
void ConfigureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

double SteadySeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::vector<SaveStore*>& LiveStores() {
  static std::vector<SaveStore*> stores;
  return stores;
}

SaveStore* g_current = nullptr;

}  // namespace

struct SaveStore::Impl {
  SaveStoreSettings settings;
  fs::path path;
  KeyTable<Value> values;
  std::vector<KeyTable<Value>::Node*> dirty;
  KeyTable<PreferenceValue> preferences;
  std::vector<KeyTable<PreferenceValue>::Node*> dirtyPreferences;

  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  static constexpr std::size_t kBatch = 16;
  sqlite3_stmt* upserts[kBatch] = {};  // [n - 1] writes n rows; made when first needed
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* upsertPreference = nullptr;
  std::vector<unsigned char> blobs[kBatch];  // list values of the rows of one statement
  std::vector<KeyTable<Value>::Node*> rows;  // of one commit, kept for its capacity

  bool clockStarted = false;
  double lastCommit = 0;
  double lastBackup = 0;
  std::int64_t nextRow = 1;
  std::int64_t commits = 0;
  std::int64_t backups = 0;
  std::int64_t commitsSinceBackup = 0;
  bool closed = false;
  bool warnedClosed = false;
  bool failing = false;  // the last commit failed and was logged

  ~Impl() { CloseDatabase(); }

  void MarkDirty(KeyTable<Value>::Node& node) {
    if (!node.second.dirty) MarkNewlyDirty(node);
  }

  [[gnu::noinline]] void MarkNewlyDirty(KeyTable<Value>::Node& node) {
    node.second.dirty = true;
    dirty.push_back(&node);
    if (closed) WarnClosed();
  }

  void WarnClosed() {
    if (warnedClosed) return;
    warnedClosed = true;
    Log::Write("Save store " + Quoted(path) + " is closed; later changes are kept in memory only");
  }

  KeyTable<Value>::Node& Slot(std::string_view key) { return values.FindOrAdd(key); }

  const Value* Read(std::string_view key, Kind wanted) const {
    const auto* node = values.Find(key);
    if (!node || node->second.kind == Kind::kNone) return nullptr;
    const Value& value = node->second;
    if (value.kind == wanted) return &value;
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(wanted));
    if (!(value.warned & bit)) {
      value.warned |= bit;
      const bool vowel = value.kind == Kind::kInt || value.kind == Kind::kIntList;
      Log::Write("Save key \"" + std::string(key) + "\" holds " + (vowel ? "an " : "a ") + KindName(value.kind) +
                 ", read as " + KindName(wanted));
    }
    return nullptr;
  }

  // Opening ------------------------------------------------------------------------------------

  void Open() {
    std::error_code error;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    if (error) {
      Log::Write("Save folder " + Quoted(path.parent_path()) + " cannot be made (" + error.message() +
                 "); the save is kept in memory only");
      return;
    }
    std::string reason;
    FileState state = OpenDatabase(reason);
    if (state == FileState::kDamaged) {
      const fs::path aside = MoveAside(path);
      if (aside.empty()) {
        Log::Write("Save file " + Quoted(path) + " is damaged (" + reason +
                   ") and cannot be moved aside; the save is kept in memory only");
        return;
      }
      Log::Write("Save file " + Quoted(path) + " is damaged (" + reason + "); kept it as " + Quoted(aside));
      RestoreNewestBackup();
      state = OpenDatabase(reason);
      // A second failure on a file we just made or copied: stop rather than loop over it.
      if (state == FileState::kDamaged) reason = "damaged again after recovery: " + reason;
    }
    if (state != FileState::kSound) {
      CloseDatabase();
      values.Clear();
      preferences.Clear();
      Log::Write("Save file " + Quoted(path) + " cannot be used (" + reason + "); the save is kept in memory only");
    }
  }

  fs::path BackupPath(int n) const { return WithSuffix(path, ".backup-" + std::to_string(n)); }

  void RestoreNewestBackup() {
    for (int n = 1; n <= std::max(settings.backupsKept, 1); ++n) {
      const fs::path backup = BackupPath(n);
      std::error_code error;
      if (!fs::exists(backup, error)) continue;
      std::string reason;
      const FileState state = CheckBackup(backup, reason);
      if (state == FileState::kSound && CopyFile(backup, path)) {
        Log::Write("Save store started from backup " + Quoted(backup));
        return;
      }
      if (state == FileState::kDamaged) {
        const fs::path aside = MoveAside(backup);
        Log::Write("Save backup " + Quoted(backup) + " is damaged (" + reason + "); " +
                   (aside.empty() ? std::string("skipped it") : "kept it as " + Quoted(aside)));
      } else {
        Log::Write("Save backup " + Quoted(backup) + " cannot be used (" + reason + "); skipped it");
      }
    }
    Log::Write("Save store started empty: no good backup of " + Quoted(path));
  }

  FileState Fail(int code, std::string& reason) {
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const FileState state = IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
    CloseDatabase();
    return state;
  }

  bool Exec(const char* sql, int& code) {
    code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK;
  }

  FileState OpenDatabase(std::string& reason) {
    dirty.clear();
    dirtyPreferences.clear();
    nextRow = 1;
    values.Clear();
    preferences.Clear();
    std::error_code error;
    if (fs::exists(path, error)) {
      if (const FileState state = CheckHeader(path, reason); state != FileState::kSound) return state;
    }
    ConfigureSqliteOnce();
    // One thread uses the connection, so it needs no mutex of its own.
    int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (code != SQLITE_OK) return Fail(code, reason);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);
    // Checked before anything writes to it: a damaged file is never changed.
    if (std::string problem = IntegrityProblem(db, code); !problem.empty()) {
      reason = problem;
      const FileState state = code == SQLITE_OK || IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
      CloseDatabase();
      return state;
    }
    // A row per key under an integer id that the store keeps with the key in memory: writing by id
    // costs half of what a key index costs (measured), so the key column has no index of its own.
    // The store alone writes the table; a second row for a key is removed when it is read.
    if (!Exec("PRAGMA journal_mode=WAL", code) || !Exec("PRAGMA synchronous=NORMAL", code) ||
        !Exec("CREATE TABLE IF NOT EXISTS save_values (id INTEGER PRIMARY KEY, key TEXT NOT NULL, "
              "type INTEGER NOT NULL, value);"
              "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
              "WITHOUT ROWID",
              code)) {
      return Fail(code, reason);
    }
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &begin},
        {"COMMIT", &commit},
        {"ROLLBACK", &rollback},
        // Measured: REPLACE costs less here than an upsert or an update.
        {"DELETE FROM save_values WHERE id = ?1", &erase},
        {"INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
         &upsertPreference},
    };
    for (const auto& [sql, stmt] : statements) {
      code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (code != SQLITE_OK) return Fail(code, reason);
    }
    code = Load();
    if (code != SQLITE_OK) return Fail(code, reason);
    return FileState::kSound;
  }

  int Load() {
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::int64_t> duplicates;
    int code = sqlite3_prepare_v2(db, "SELECT key, type, value, id FROM save_values ORDER BY id", -1, &stmt, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string key = ColumnString(stmt, 0);
      const int type = sqlite3_column_int(stmt, 1);
      const Kind kind = type >= 1 && type <= 4 ? static_cast<Kind>(type) : Kind::kNone;
      const int column = sqlite3_column_type(stmt, 2);
      Value value;
      value.kind = kind;
      bool good = true;
      switch (kind) {
        case Kind::kInt: {
          const sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
          good = column == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX;
          value.i = static_cast<int>(n);
          break;
        }
        case Kind::kFloat:
          good = column == SQLITE_FLOAT || column == SQLITE_INTEGER;
          value.f = static_cast<float>(sqlite3_column_double(stmt, 2));
          break;
        case Kind::kBool: {
          const sqlite3_int64 n = sqlite3_column_int64(stmt, 2);
          good = column == SQLITE_INTEGER && (n == 0 || n == 1);
          value.b = n == 1;
          break;
        }
        case Kind::kIntList:
          good = (column == SQLITE_BLOB || column == SQLITE_NULL) &&
                 ReadListBlob(static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 2)),
                              sqlite3_column_bytes(stmt, 2), value.list);
          break;
        default:
          good = false;
      }
      const std::int64_t row = sqlite3_column_int64(stmt, 3);
      nextRow = std::max(nextRow, row + 1);
      auto& node = values.FindOrAdd(key);
      if (node.second.row != 0) {
        // Only a hand-edited file has two rows for one key: the first one read stays.
        duplicates.push_back(row);
      } else if (good) {
        value.row = row;
        node.second = std::move(value);
      } else {
        node.second.row = row;  // absent, and the next write of the key replaces the row
        Log::Write("Save key \"" + key + "\" has a stored value that cannot be read; it is ignored");
      }
      code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return code;
    if (!duplicates.empty()) {
      Log::Write("Save file " + Quoted(path) + " holds " + std::to_string(duplicates.size()) +
                 " extra rows for keys it already has; they are removed");
      code = Run(begin);
      for (std::size_t n = 0; code == SQLITE_OK && n < duplicates.size(); ++n) {
        sqlite3_bind_int64(erase, 1, duplicates[n]);
        code = Run(erase);
      }
      if (code == SQLITE_OK) code = Run(commit);
      if (code != SQLITE_OK) return code;
    }
    stmt = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &stmt, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string key = ColumnString(stmt, 0);
      preferences.FindOrAdd(key).second.value = sqlite3_column_int(stmt, 1);
      code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  void CloseDatabase() {
    for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &erase, &upsertPreference}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    for (sqlite3_stmt*& stmt : upserts) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
    // The last connection to close checkpoints the log into the file and removes it.
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Committing ---------------------------------------------------------------------------------

  static int Run(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  // Binds one row's id, key, type and value at parameters first to first + 3.
  void Bind(sqlite3_stmt* stmt, int first, const std::string& key, Value& value, std::vector<unsigned char>& buffer) {
    if (value.row == 0) value.row = nextRow++;
    sqlite3_bind_int64(stmt, first, value.row);
    // The key is bound as data, never pasted into SQL; it outlives the step.
    sqlite3_bind_text(stmt, first + 1, key.data(), static_cast<int>(key.size()), kStatic);
    sqlite3_bind_int(stmt, first + 2, static_cast<int>(value.kind));
    first += 1;
    switch (value.kind) {
      case Kind::kInt: sqlite3_bind_int(stmt, first + 2, value.i); break;
      case Kind::kFloat: sqlite3_bind_double(stmt, first + 2, static_cast<double>(value.f)); break;
      case Kind::kBool: sqlite3_bind_int(stmt, first + 2, value.b ? 1 : 0); break;
      case Kind::kIntList:
        WriteListBlob(value.list, buffer);
        // A null pointer would bind NULL, so an empty list is an empty blob.
        if (buffer.empty()) {
          sqlite3_bind_zeroblob(stmt, first + 2, 0);
        } else {
          sqlite3_bind_blob(stmt, first + 2, buffer.data(), static_cast<int>(buffer.size()), kStatic);
        }
        break;
      case Kind::kNone: break;
    }
  }

  // Writes the dirty values that are set, up to kBatch rows to a statement: one statement per row
  // would spend more on running statements than on the rows.
  int WriteValues() {
    std::size_t n = 0;
    int code = SQLITE_OK;
    rows.clear();
    for (auto* node : dirty) {
      if (node->second.kind != Kind::kNone) {
        rows.push_back(node);
        continue;
      }
      sqlite3_bind_int64(erase, 1, node->second.row);
      if ((code = Run(erase)) != SQLITE_OK) return code;
    }
    while (n < rows.size()) {
      const std::size_t count = std::min(kBatch, rows.size() - n);
      sqlite3_stmt*& stmt = upserts[count - 1];
      if (!stmt) {
        std::string sql = "INSERT OR REPLACE INTO save_values (id, key, type, value) VALUES (?, ?, ?, ?)";
        for (std::size_t r = 1; r < count; ++r) sql += ", (?, ?, ?, ?)";
        code = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (code != SQLITE_OK) return code;
      }
      for (std::size_t r = 0; r < count; ++r) {
        Bind(stmt, static_cast<int>(4 * r + 1), rows[n + r]->first, rows[n + r]->second, blobs[r]);
      }
      if ((code = Run(stmt)) != SQLITE_OK) return code;
      n += count;
    }
    return code;
  }

  bool Commit() {
    if (!db || (dirty.empty() && dirtyPreferences.empty())) return true;
    int code = Run(begin);
    if (code == SQLITE_OK) code = WriteValues();
    for (std::size_t n = 0; code == SQLITE_OK && n < dirtyPreferences.size(); ++n) {
      sqlite3_bind_text(upsertPreference, 1, dirtyPreferences[n]->first.data(),
                        static_cast<int>(dirtyPreferences[n]->first.size()), kStatic);
      sqlite3_bind_int(upsertPreference, 2, dirtyPreferences[n]->second.value);
      code = Run(upsertPreference);
    }
    if (code == SQLITE_OK) code = Run(commit);
    if (code != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db);
      if (sqlite3_get_autocommit(db) == 0) Run(rollback);
      if (!failing) Log::Write("Save commit to " + Quoted(path) + " failed (" + message + "); it will be tried again");
      failing = true;
      return false;
    }
    if (failing) Log::Write("Save commit to " + Quoted(path) + " works again");
    failing = false;
    for (auto* node : dirty) node->second.dirty = false;
    dirty.clear();
    for (auto* node : dirtyPreferences) node->second.dirty = false;
    dirtyPreferences.clear();
    ++commits;
    ++commitsSinceBackup;
    return true;
  }

  bool Backup() {
    if (!db) return false;
    const fs::path fresh = WithSuffix(path, ".backup-new");
    std::error_code error;
    fs::remove(fresh, error);  // left by a run that stopped in the middle of a backup
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
      const std::string target = fresh.string();
      sqlite3_bind_text(stmt, 1, target.data(), static_cast<int>(target.size()), kStatic);
      code = sqlite3_step(stmt);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    std::string reason = code == SQLITE_OK ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (code == SQLITE_OK) {
      SyncFile(fresh);
      if (CheckBackup(fresh, reason) != FileState::kSound) code = SQLITE_ERROR;
    }
    if (code != SQLITE_OK) {
      Log::Write("Save backup of " + Quoted(path) + " failed (" + reason + ")");
      fs::remove(fresh, error);
      return false;
    }
    // Oldest first, so that a stop halfway leaves every remaining name a whole backup.
    for (int n = std::max(settings.backupsKept, 1) - 1; n >= 1; --n) {
      if (fs::exists(BackupPath(n), error)) fs::rename(BackupPath(n), BackupPath(n + 1), error);
    }
    fs::rename(fresh, BackupPath(1), error);
    SyncFolder(path.parent_path());
    ++backups;
    commitsSinceBackup = 0;
    return true;
  }

  void Tick(double now) {
    if (!db) return;
    if (!clockStarted || now < lastCommit || now < lastBackup) {
      // The first tick starts the clock; a clock that went back starts it again.
      clockStarted = true;
      lastCommit = lastBackup = now;
      return;
    }
    // The small tolerance keeps a 60-frame second at 60 frames despite rounding.
    constexpr double kTolerance = 1e-9;
    if ((!dirty.empty() || !dirtyPreferences.empty()) && now - lastCommit >= settings.commitInterval - kTolerance) {
      // A failed commit waits a whole interval too, so a full disk is not retried every frame.
      Commit();
      lastCommit = now;
    }
    if (commitsSinceBackup > 0 && now - lastBackup >= settings.backupInterval - kTolerance) {
      Backup();
      lastBackup = now;
    }
  }

  void Close() {
    if (closed) return;
    closed = true;
    if (!db) return;
    Commit();
    if (commitsSinceBackup > 0) Backup();
    CloseDatabase();
  }
};

namespace {

class SavePreferences final : public PreferencesBackend {
 public:
  explicit SavePreferences(std::shared_ptr<SaveStore::Impl> store) : store_(std::move(store)) {}

  bool Get(std::string_view key, int& value) override {
    const auto* node = store_->preferences.Find(key);
    if (!node) return false;
    value = node->second.value;
    return true;
  }

  void Set(std::string_view key, int value) override {
    const bool known = store_->preferences.Find(key) != nullptr;
    auto& node = store_->preferences.FindOrAdd(key);
    if (known && node.second.value == value) return;
    node.second.value = value;
    if (!node.second.dirty) {
      node.second.dirty = true;
      store_->dirtyPreferences.push_back(&node);
    }
  }

 private:
  std::shared_ptr<SaveStore::Impl> store_;
};

}  // namespace

SaveStore::SaveStore() : impl_(std::make_shared<Impl>()) { LiveStores().push_back(this); }

SaveStore::SaveStore(const std::filesystem::path& file, SaveStoreSettings settings) : SaveStore() {
  impl_->settings = settings;
  impl_->path = file;
  impl_->Open();
}

SaveStore::~SaveStore() {
  impl_->Close();
  if (g_current == this) g_current = nullptr;
  auto& live = LiveStores();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kInt);
  return value ? value->i : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kFloat);
  return value ? value->f : defaultValue;
}

bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kBool);
  return value ? value->b : defaultValue;
}

std::vector<int> SaveStore::GetIntList(std::string_view key, const std::vector<int>& defaultValue) const {
  const Value* value = impl_->Read(key, Kind::kIntList);
  return value ? value->list : defaultValue;
}

void SaveStore::SetInt(std::string_view key, int value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  if (slot.kind == Kind::kInt && slot.i == value) return;
  slot.kind = Kind::kInt;
  slot.i = value;
  slot.list.clear();
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetFloat(std::string_view key, float value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  // Compared as bits: a NaN written twice is unchanged, and 0 and -0 differ.
  if (slot.kind == Kind::kFloat && std::memcmp(&slot.f, &value, sizeof value) == 0) return;
  slot.kind = Kind::kFloat;
  slot.f = value;
  slot.list.clear();
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetBool(std::string_view key, bool value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  if (slot.kind == Kind::kBool && slot.b == value) return;
  slot.kind = Kind::kBool;
  slot.b = value;
  slot.list.clear();
  slot.warned = 0;
  impl_->MarkDirty(node);
}

void SaveStore::SetIntList(std::string_view key, const std::vector<int>& value) {
  auto& node = impl_->Slot(key);
  Value& slot = node.second;
  if (slot.kind == Kind::kIntList && slot.list == value) return;
  slot.kind = Kind::kIntList;
  slot.list = value;
  slot.warned = 0;
  impl_->MarkDirty(node);
}

bool SaveStore::HasKey(std::string_view key) const {
  const auto* node = impl_->values.Find(key);
  return node && node->second.kind != Kind::kNone;
}

void SaveStore::DeleteKey(std::string_view key) {
  auto* node = impl_->values.Find(key);
  if (!node || node->second.kind == Kind::kNone) return;
  node->second.kind = Kind::kNone;
  node->second.list.clear();
  node->second.warned = 0;
  impl_->MarkDirty(*node);
}

void SaveStore::Tick(double nowSeconds) { impl_->Tick(nowSeconds); }
void SaveStore::Tick() { impl_->Tick(SteadySeconds()); }
bool SaveStore::Flush() { return impl_->Commit(); }
void SaveStore::Close() { impl_->Close(); }

bool SaveStore::HasFile() const { return impl_->db != nullptr; }
const std::filesystem::path& SaveStore::Path() const { return impl_->path; }
std::int64_t SaveStore::Commits() const { return impl_->commits; }
std::int64_t SaveStore::Backups() const { return impl_->backups; }

std::unique_ptr<PreferencesBackend> SaveStore::MakePreferencesBackend() {
  return std::make_unique<SavePreferences>(impl_);
}

SaveStore& SaveStore::Current() {
  if (g_current) return *g_current;
  // Never destroyed, so that code running during exit still finds a store.
  static SaveStore* fallback = new SaveStore();
  return *fallback;
}

void SaveStore::SetCurrent(SaveStore* store) { g_current = store; }

SaveStore::CurrentScope::CurrentScope(SaveStore& store) : previous_(g_current) { g_current = &store; }

SaveStore::CurrentScope::~CurrentScope() {
  const auto& live = LiveStores();
  const bool previousAlive = std::find(live.begin(), live.end(), previous_) != live.end();
  g_current = previousAlive ? previous_ : nullptr;
}

}  // namespace engine
