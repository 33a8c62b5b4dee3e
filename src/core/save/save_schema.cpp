/*
 * Decides whether an SQLite file can be used as a save, and computes the checksum that guards its
 * rows. CheckSchema judges the tables, ids and version, and reports whether the save is a legacy
 * one; CheckRows needs that answer, because a legacy save has no stored checksum to compare. The
 * hash functions for a value in memory and for a stored row meet in StoredHash and must agree bit
 * for bit, or a good save would be refused as damaged. IsForeignFile and CheckLog look at the raw
 * bytes of the files, so they can judge them before SQLite opens the save for writing.
 */
#include "core/save/save_schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <system_error>
#include <utility>

#include "core/save/list_blob.h"
#include "core/save/save_files.h"

namespace engine::saving {
namespace {

namespace fs = std::filesystem;

struct Column {
  const char* name;
  const char* type;
  int primaryKey;
};

// Runs a query and calls row for each row; the SQLite result.
template <typename F>
int ForEachRow(sqlite3* db, const char* sql, F&& row) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // A failed prepare skips the loop with its error code intact. Inside, code is set back to
  // SQLITE_OK after each row so that the next step runs; anything but a row ends the loop.
  while (code == SQLITE_OK && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    row(stmt);
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  // A query without rows also ends in SQLITE_DONE and so counts as success: callers that need a
  // row must count them.
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// NULL becomes an empty string, and text with a zero byte inside ends there. Hashing therefore
// does not go through this function but takes the bytes with their length.
std::string Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

// Call it straight after the failing call, since the next call on db can replace the message. The
// split matters to the opener: it moves a kDamaged file aside and makes the save again, but leaves
// a kUnusable one in place.
FileState Failed(sqlite3* db, int code, std::string& reason) {
  reason = sqlite3_errmsg(db);
  return IsDamageCode(code) ? FileState::kDamaged : FileState::kUnusable;
}

// True when the table has exactly the wanted columns in the wanted order. The name goes into the
// SQL unescaped, so pass fixed names only.
bool HasColumns(sqlite3* db, const std::string& table, const std::vector<Column>& wanted) {
  std::vector<Column> found;
  std::vector<std::string> names, types;
  std::vector<int> keys;
  const std::string sql = "PRAGMA table_info(\"" + table + "\")";
  if (ForEachRow(db, sql.c_str(), [&](sqlite3_stmt* stmt) {
        names.push_back(Text(stmt, 1));
        types.push_back(Text(stmt, 2));
        keys.push_back(sqlite3_column_int(stmt, 5));
      }) != SQLITE_OK) {
    return false;
  }
  // A table that does not exist yields no rows rather than an error, and is caught here.
  if (names.size() != wanted.size()) return false;
  for (std::size_t n = 0; n < wanted.size(); ++n) {
    if (names[n] != wanted[n].name || types[n] != wanted[n].type || keys[n] != wanted[n].primaryKey)
      return false;
  }
  return true;
}

// FNV-1a over the bytes, then a final mix so that sums of terms stay well spread.
struct Hasher {
  std::uint64_t h = 14695981039346656037ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Feeds the number lowest byte first whatever the machine's own order, so a checksum stored in a
  // file stays valid elsewhere: 258 goes in as 2, 1 and six zeros.
  void Number(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    Bytes(b, 8);
  }
  std::uint64_t Done() const {
    std::uint64_t z = h + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z == 0 ? 1 : z;  // 0 means "no row"
  }
};

// The term of a row from its stored columns: the storage class and bytes of the value.
std::uint64_t StoredHash(std::uint64_t tag, std::int64_t id, std::string_view key,
                         std::int64_t type, int storage, std::int64_t integer, double real,
                         const void* bytes, std::size_t size) {
  Hasher h;
  h.Number(tag);
  h.Number(static_cast<std::uint64_t>(id));
  // The length goes in before the bytes, so that bytes moved between the key and the fields after
  // it change the hash.
  h.Number(key.size());
  h.Bytes(key.data(), key.size());
  h.Number(static_cast<std::uint64_t>(type));
  // With the storage class hashed, the integer 1 and the float 1.0 give different terms.
  h.Number(static_cast<std::uint64_t>(storage));
  switch (storage) {
    case SQLITE_INTEGER: h.Number(static_cast<std::uint64_t>(integer)); break;
    case SQLITE_FLOAT: {
      std::uint64_t bits = 0;
      // The exact bits are hashed, not the number's value: 0.0 and -0.0 compare equal but hash
      // differently.
      std::memcpy(&bits, &real, sizeof bits);
      h.Number(bits);
      break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      h.Number(size);
      if (size > 0) h.Bytes(bytes, size);
      break;
    default: break;
  }
  return h.Done();
}

// Keeps the two tables apart in the common sum: a preference and a value with the same key do not
// get the same input to the hash. Changing a tag invalidates the stored checksums.
constexpr std::uint64_t kValueTag = 1, kPreferenceTag = 2;

const char* RuleTypeName(SaveValueRule::Type type) {
  switch (type) {
    case SaveValueRule::Type::kInt: return "int";
    case SaveValueRule::Type::kFloat: return "float";
    case SaveValueRule::Type::kNumber: break;
  }
  return "number";
}

std::uint64_t ColumnHash(std::uint64_t tag, sqlite3_stmt* stmt, std::int64_t id, int keyColumn,
                         std::int64_t type, int valueColumn) {
  // Read as a blob to get the raw bytes, zero bytes included; the pointer is fetched before the
  // length, the order SQLite advises.
  const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, keyColumn));
  const std::string_view keyText(key ? key : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, keyColumn)));
  // Asked before the value is fetched, because SQLite's accessors may convert a value and its type
  // is undefined after that.
  const int storage = sqlite3_column_type(stmt, valueColumn);
  const void* bytes = nullptr;
  std::size_t size = 0;
  if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
    bytes = sqlite3_column_blob(stmt, valueColumn);
    size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, valueColumn));
  }
  // The integer and the double are fetched for any storage class; StoredHash uses just the one
  // that matches storage.
  return StoredHash(tag, id, keyText, type, storage, sqlite3_column_int64(stmt, valueColumn),
                    sqlite3_column_double(stmt, valueColumn), bytes, size);
}

std::uint32_t Big32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The write-ahead log's running checksum (the SQLite file format, section 4.3).
void WalChecksum(const unsigned char* data, std::size_t n, bool bigEndian, std::uint32_t& s0,
                 std::uint32_t& s1) {
  // Takes the data as pairs of 32-bit words and wraps on overflow. From s0 = s1 = 0, the words 1
  // and 2 give s0 = 1 and s1 = 0 + 2 + 1 = 3. The sums carry over from call to call, so the parts
  // of a log must be fed in file order.
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    std::uint32_t x0, x1;
    if (bigEndian) {
      x0 = Big32(data + i);
      x1 = Big32(data + i + 4);
    } else {
      std::memcpy(&x0, data + i, 4);
      std::memcpy(&x1, data + i + 4, 4);
    }
    s0 += x0 + s1;
    s1 += x1 + s0;
  }
}

// The values of a save as read by CheckRows, for the checks of the whole save.
class ValueMap final : public SavedValues {
 public:
  // std::less<> lets find take a string_view without building a string for each lookup.
  std::map<std::string, Value, std::less<>> values;

  bool Has(std::string_view key) const override { return values.find(key) != values.end(); }
  std::optional<int> Int(std::string_view key) const override {
    const Value* v = Find(key, Kind::kInt);
    return v ? std::optional<int>(v->i) : std::nullopt;
  }
  std::optional<bool> Bool(std::string_view key) const override {
    const Value* v = Find(key, Kind::kBool);
    return v ? std::optional<bool>(v->b) : std::nullopt;
  }
  // The pointer leads into the map and holds as long as that entry is neither changed nor removed.
  const std::vector<int>* IntList(std::string_view key) const override {
    const Value* v = Find(key, Kind::kIntList);
    return v ? &v->list : nullptr;
  }

 private:
  // A value of another kind is reported just like a missing one, so a check cannot tell the two
  // apart.
  const Value* Find(std::string_view key, Kind kind) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.kind == kind ? &it->second : nullptr;
  }
};
// A file name as an SQLite URI path: everything but plain characters percent-encoded.
std::string UriPath(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // The path is made absolute first, and characters such as ?, # and % must be encoded because
  // they have a meaning in a URI: "/a b" becomes "file:/a%20b". The unsigned type keeps bytes
  // above 127 valid as indexes into kHex.
  for (const unsigned char c : fs::absolute(file).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace

// The value columns of save_values and save_meta have no declared type on purpose of storage:
// SQLite then keeps a value in the class it was bound with, which the row hashes depend on.
// CheckSchema compares these names, types and keys, so both must change together.
const char* const kCreateTables =
    "CREATE TABLE save_values (id INTEGER PRIMARY KEY, key TEXT NOT NULL, type INTEGER NOT NULL, "
    "value);"
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
    "ROWID;"
    "CREATE TABLE save_meta (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Sets reason whenever the result is not kSound. legacy is true only for a sound save with
// application id 0 and no save_meta table.
FileState CheckSchema(sqlite3* db, bool& legacy, std::string& reason) {
  legacy = false;
  bool values = false, preferences = false, meta = false, other = false;
  std::string otherName;
  int code =
      ForEachRow(db, "SELECT type, name, tbl_name FROM sqlite_schema", [&](sqlite3_stmt* stmt) {
        const std::string type = Text(stmt, 0), name = Text(stmt, 1), table = Text(stmt, 2);
        if (type == "table" && name == "save_values")
          values = true;
        else if (type == "table" && name == "preferences")
          preferences = true;
        else if (type == "table" && name == "save_meta")
          meta = true;
        else if (type == "index" && name.rfind("sqlite_autoindex_", 0) == 0 &&
                 (table == "preferences" || table == "save_meta")) {
        } else if (!other) {
          // Any object beyond the three tables and their automatic indexes makes the file someone
          // else's; the first one found is named in the reason.
          other = true;
          otherName = type + " " + name;
        }
      });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  std::int64_t application = 0;
  code = ForEachRow(db, "PRAGMA application_id",
                    [&](sqlite3_stmt* stmt) { application = sqlite3_column_int64(stmt, 0); });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  if (application != 0 && application != kApplicationId) {
    reason = "not a save of this game (application id " + std::to_string(application) + ")";
    return FileState::kDamaged;
  }
  if (other) {
    reason = "not a save of this game (it holds the " + otherName + ")";
    return FileState::kDamaged;
  }
  // The id and save_meta go together: both present is a current save, both absent a legacy one.
  // This test refuses an id without the table, the next one the table without an id.
  if (!values || !preferences || (application != 0 && !meta)) {
    reason = "not a save of this game (tables are missing)";
    return FileState::kDamaged;
  }
  if (application == 0 && meta) {
    reason = "not a save of this game (a table of versions without the game's id)";
    return FileState::kDamaged;
  }
  if (!HasColumns(
          db, "save_values",
          {{"id", "INTEGER", 1}, {"key", "TEXT", 0}, {"type", "INTEGER", 0}, {"value", "", 0}}) ||
      !HasColumns(db, "preferences", {{"key", "TEXT", 1}, {"value", "INTEGER", 0}}) ||
      (meta && !HasColumns(db, "save_meta", {{"key", "TEXT", 1}, {"value", "", 0}}))) {
    reason = "not a save of this game (its tables have other columns)";
    return FileState::kDamaged;
  }
  if (application == 0) {
    legacy = true;
    return FileState::kSound;
  }
  // Stays -1 when the row is missing or does not hold an integer, so that neither is taken for a
  // newer version.
  std::int64_t version = -1;
  int versions = 0;
  code =
      ForEachRow(db, "SELECT value FROM save_meta WHERE key = 'schema'", [&](sqlite3_stmt* stmt) {
        ++versions;
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) version = sqlite3_column_int64(stmt, 0);
      });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  if (versions != 1 || version != kSchemaVersion) {
    reason = versions == 1 && version > kSchemaVersion
                 ? "written by a newer version of the game (schema " + std::to_string(version) + ")"
                 : "its schema version cannot be read";
    return FileState::kDamaged;
  }
  return FileState::kSound;
}

// True when the file is to be left alone, with what saying why. A file that cannot be examined or
// read gives false, which leaves the verdict to the opening that follows.
bool IsForeignFile(const fs::path& file, std::string& what) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error) return false;
  if (fs::is_directory(status)) {
    what = "a folder";
    return true;
  }
  if (!fs::is_regular_file(status)) {
    what = "not a plain file";
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const std::streamsize got = in.gcount();
  if (got == 0) {
    what = "an empty file";
    return true;
  }
  // The 16 bytes compared are the 15 characters and the zero that ends them.
  if (got < 16 || std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
    what = "not a database";
    return true;
  }
  // The database header takes 100 bytes: a file of 40 bytes with the right beginning passes the
  // test above but ends here, before the id at offset 68 is looked at.
  if (got < static_cast<std::streamsize>(header.size())) {
    what = "a database too short to show whose it is";
    return true;
  }
  const std::uint32_t application = Big32(header.data() + 68);
  if (application == static_cast<std::uint32_t>(kApplicationId)) return false;
  // An id of 0 means that none was set, which is true of legacy saves and of many other databases;
  // the tables must decide between them.
  if (application != 0) {
    what = "the database of another program";
    return true;
  }
  // Immutable: SQLite reads it without locks, logs or journals, so nothing of it changes.
  sqlite3* db = nullptr;
  bool legacy = false;
  std::string reason;
  const bool earlierSave =
      sqlite3_open_v2((UriPath(file) + "?immutable=1").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
      CheckSchema(db, legacy, reason) == FileState::kSound && legacy;
  // SQLite can hand out a handle even when opening fails, so it is closed in either case; closing
  // a null handle does nothing.
  sqlite3_close(db);
  if (!earlierSave) what = "the database of another program";
  return !earlierSave;
}

// False when the columns do not form a proper value. value may be partly overwritten by then, so
// use it only after true.
bool DecodeValue(sqlite3_stmt* stmt, int typeColumn, int valueColumn, Value& value) {
  const int typeStorage = sqlite3_column_type(stmt, typeColumn);
  const sqlite3_int64 type = sqlite3_column_int64(stmt, typeColumn);
  if (typeStorage != SQLITE_INTEGER || type < 1 || type > 4) return false;
  // Relies on Kind having the stored type codes as its numbers; ValueRowHash writes the same
  // codes, 1 to 4, into its hashes.
  value.kind = static_cast<Kind>(type);
  const int column = sqlite3_column_type(stmt, valueColumn);
  switch (value.kind) {
    case Kind::kInt: {
      // Read with 64 bits so that the range test sees the whole number: 2147483648 is refused
      // instead of wrapping to a negative int.
      const sqlite3_int64 n = sqlite3_column_int64(stmt, valueColumn);
      value.i = static_cast<int>(n);
      return column == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX;
    }
    case Kind::kFloat:
      // SQLite keeps a NaN as NULL.
      value.f = column == SQLITE_NULL ? std::nan("") : sqlite3_column_double(stmt, valueColumn);
      // An integer is accepted too, and sqlite3_column_double has already converted it.
      return column == SQLITE_FLOAT || column == SQLITE_INTEGER || column == SQLITE_NULL;
    case Kind::kBool: {
      const sqlite3_int64 n = sqlite3_column_int64(stmt, valueColumn);
      value.b = n == 1;
      return column == SQLITE_INTEGER && (n == 0 || n == 1);
    }
    case Kind::kIntList:
      // A NULL reaches ReadListBlob as a null pointer with a size of 0.
      return (column == SQLITE_BLOB || column == SQLITE_NULL) &&
             ReadListBlob(static_cast<const unsigned char*>(sqlite3_column_blob(stmt, valueColumn)),
                          sqlite3_column_bytes(stmt, valueColumn), value.list);
    case Kind::kNone: break;
  }
  return false;
}

// Checks each row, then the rules on the whole save, then the preferences and last the checksum.
// rowSum is a sum modulo 2^64, so the order of rows does not matter and a changed row can be
// exchanged by its term: with terms 5 and 9 the sum is 14, and replacing 9 by 4 gives 14 - 9 + 4 =
// 9.
FileState CheckRows(sqlite3* db, bool legacy, const std::vector<SaveValueRule>& rules,
                    std::uint64_t& rowSum, std::string& reason) {
  rowSum = 0;
  std::string problem;
  const bool checksWhole =
      std::any_of(rules.begin(), rules.end(), [](const SaveValueRule& r) { return bool(r.check); });
  ValueMap values;  // kept only for checks of the whole save
  int code =
      ForEachRow(db, "SELECT key, type, value, id FROM save_values", [&](sqlite3_stmt* stmt) {
        const std::int64_t id = sqlite3_column_int64(stmt, 3);
        const std::string key = Text(stmt, 0);
        // Added before the early return below, so that rowSum covers rows read after a problem as
        // well.
        rowSum += ColumnHash(kValueTag, stmt, id, 0, sqlite3_column_int64(stmt, 1), 2);
        if (!problem.empty()) return;
        Value value;
        if (id < 1 || id > kMaxRowId) {
          problem = "the row of key \"" + key + "\" has the id " + std::to_string(id);
        } else if (!DecodeValue(stmt, 1, 2, value)) {
          problem = "the value of key \"" + key + "\" cannot be read";
        } else {
          for (const SaveValueRule& rule : rules) {
            if (rule.key.empty() || rule.key != key) continue;
            const bool number = value.kind == Kind::kFloat || value.kind == Kind::kInt;
            // For a bool or a list this is no meaningful number, but the test of number below
            // comes first and v is then not used.
            const double v = value.kind == Kind::kInt ? value.i : value.f;
            // A value of another type than the game reads would be read as absent, and then
            // overwritten by the game's default.
            const bool typed =
                rule.type == SaveValueRule::Type::kNumber ||
                (rule.type == SaveValueRule::Type::kInt) == (value.kind == Kind::kInt);
            // kNumber takes both kinds. Otherwise the two comparisons must agree: an int rule on a
            // float value compares true with false and is refused.
            if (!number || !typed) {
              const bool vowel = value.kind == Kind::kInt || value.kind == Kind::kIntList;
              problem = "the value of key \"" + key + "\" is " + (vowel ? "an " : "a ") +
                        KindName(value.kind) + ", not the " + RuleTypeName(rule.type) +
                        " the game reads";
            } else if (!std::isfinite(v) || v < rule.min || v > rule.max) {
              // The finiteness test is needed for NaN, which is neither below min nor above max
              // and would pass both comparisons.
              problem = "the value of key \"" + key + "\" is out of range";
            }
          }
          if (checksWhole) values.values.emplace(key, std::move(value));
        }
      });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  // A check of the whole save runs only while no problem is known, so it can count on rows that
  // passed their own rules. An empty answer means that it found nothing.
  for (const SaveValueRule& rule : rules)
    if (problem.empty() && rule.check) problem = rule.check(values);
  code = ForEachRow(db, "SELECT key, value FROM preferences", [&](sqlite3_stmt* stmt) {
    // Id and type are 0 for a preference, as in PreferenceRowHash and StoredPreferenceRowHash.
    rowSum += ColumnHash(kPreferenceTag, stmt, 0, 0, 0, 1);
    if (problem.empty() && sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
      problem = "the preference \"" + Text(stmt, 0) + "\" cannot be read";
    }
  });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  if (!problem.empty()) {
    reason = problem;
    return FileState::kDamaged;
  }
  // There is no save_meta to read in a legacy save; rowSum is complete here all the same.
  if (legacy) return FileState::kSound;
  int found = 0;
  std::uint64_t stored = 0;
  code =
      ForEachRow(db, "SELECT value FROM save_meta WHERE key = 'checksum'", [&](sqlite3_stmt* stmt) {
        ++found;
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
          stored = static_cast<std::uint64_t>(sqlite3_column_int64(stmt, 0));
        else
          found = 2;
      });
  if (code != SQLITE_OK) return Failed(db, code, reason);
  // Requiring the row matters for an empty save, whose sum is 0, the same as the initial value of
  // stored. SQLite integers are signed, so a sum above the signed range is stored as a negative
  // number and cast back: -1 stands for 2^64 - 1.
  if (found != 1 || stored != rowSum) {
    reason = "its rows do not match their checksum";
    return FileState::kDamaged;
  }
  return FileState::kSound;
}

// The term that the row will have once this value is stored. Type code, storage class and bytes
// must be those ColumnHash later finds in the row.
std::uint64_t ValueRowHash(std::int64_t id, std::string_view key, const Value& value) {
  switch (value.kind) {
    case Kind::kInt:
      return StoredHash(kValueTag, id, key, 1, SQLITE_INTEGER, value.i, 0, nullptr, 0);
    case Kind::kFloat:
      // SQLite turns a bound NaN into NULL, so the term is that of a NULL; hashing the NaN's bits
      // would not match the stored row.
      return std::isnan(value.f)
                 ? StoredHash(kValueTag, id, key, 2, SQLITE_NULL, 0, 0, nullptr, 0)
                 : StoredHash(kValueTag, id, key, 2, SQLITE_FLOAT, 0, value.f, nullptr, 0);
    case Kind::kBool:
      return StoredHash(kValueTag, id, key, 3, SQLITE_INTEGER, value.b ? 1 : 0, 0, nullptr, 0);
    case Kind::kIntList: {
      // The list is hashed in its stored form, so a change of the blob format changes the
      // checksums too.
      std::vector<unsigned char> bytes;
      WriteListBlob(value.list, bytes);
      return StoredHash(kValueTag, id, key, 4, SQLITE_BLOB, 0, 0, bytes.data(), bytes.size());
    }
    case Kind::kNone: break;
  }
  // A value of no kind has no row, and 0 adds nothing to the sum.
  return 0;
}

std::uint64_t StoredValueRowHash(sqlite3_stmt* stmt, int keyColumn, int typeColumn, int valueColumn,
                                 int idColumn) {
  return ColumnHash(kValueTag, stmt, sqlite3_column_int64(stmt, idColumn), keyColumn,
                    sqlite3_column_int64(stmt, typeColumn), valueColumn);
}

std::uint64_t StoredPreferenceRowHash(sqlite3_stmt* stmt, int keyColumn, int valueColumn) {
  return ColumnHash(kPreferenceTag, stmt, 0, keyColumn, 0, valueColumn);
}

std::uint64_t PreferenceRowHash(std::string_view key, int value) {
  return StoredHash(kPreferenceTag, 0, key, 0, SQLITE_INTEGER, value, 0, nullptr, 0);
}

// Walks the log's frames by SQLite's own rules and compares the identity they carry with the main
// file's. It has to run before SQLite opens the save, since opening can replay the log into it.
// Where the log cannot be followed the answer is kSound, as nothing here then speaks against the
// file.
FileState CheckLog(const fs::path& file, std::string& reason) {
  std::error_code error;
  const fs::path wal = WithSuffix(file, "-wal");
  const auto size = fs::file_size(wal, error);
  if (error || size < 32) return FileState::kSound;  // no log, or one SQLite ignores
  std::ifstream in(wal, std::ios::binary);
  std::ifstream main(file, std::ios::binary);
  std::array<unsigned char, 100> header{};
  if (!in || !main || !main.read(reinterpret_cast<char*>(header.data()), header.size()))
    return FileState::kSound;
  const std::uint32_t fileVersion = Big32(header.data() + 60),
                      fileApplication = Big32(header.data() + 68);
  if (fileApplication == 0)
    return FileState::kSound;  // a save of an earlier version: nothing to compare
  std::array<unsigned char, 32> walHeader{};
  if (!in.read(reinterpret_cast<char*>(walHeader.data()), walHeader.size()))
    return FileState::kSound;
  const std::uint32_t magic = Big32(walHeader.data());
  if (magic != 0x377f0682 && magic != 0x377f0683) return FileState::kSound;
  const bool bigEndian = magic == 0x377f0683;
  const std::uint32_t pageSize = Big32(walHeader.data() + 8);
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 3000 & 2999 is
  // 2992. The upper bound also limits the frame buffer allocated from this number.
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return FileState::kSound;
  std::uint32_t s0 = 0, s1 = 0;
  WalChecksum(walHeader.data(), 24, bigEndian, s0, s1);
  if (s0 != Big32(walHeader.data() + 24) || s1 != Big32(walHeader.data() + 28))
    return FileState::kSound;
  // A frame is a header of 24 bytes and one page, so 4120 bytes for pages of 4096. A frame cut
  // short at the end of the log fails the read and ends the loop.
  std::vector<unsigned char> frame(24 + pageSize);
  // The pending flags describe frames whose commit has not been seen yet; they count only once it
  // is, because SQLite drops frames after the last commit.
  bool pendingMismatch = false, pendingIdentity = false, committedIdentity = false,
       committedFrames = false;
  while (
      in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
    if (std::memcmp(frame.data() + 8, walHeader.data() + 16, 8) != 0)
      break;  // salts of an older log
    // s0 and s1 continue from the log's header through all frames before this one and must not be
    // reset. The sum takes in the first 8 bytes of the frame header and the page, not the salts.
    WalChecksum(frame.data(), 8, bigEndian, s0, s1);
    WalChecksum(frame.data() + 24, pageSize, bigEndian, s0, s1);
    if (s0 != Big32(frame.data() + 16) || s1 != Big32(frame.data() + 20))
      break;  // SQLite stops here too
    // Page 1 begins with the database header, so the two numbers read from the main file stand at
    // the same offsets here, after the 24 bytes of frame header.
    if (Big32(frame.data()) == 1) {
      pendingIdentity = true;
      if (Big32(frame.data() + 24 + 60) != fileVersion ||
          Big32(frame.data() + 24 + 68) != fileApplication)
        pendingMismatch = true;
    }
    if (Big32(frame.data() + 4) != 0) {  // a commit: the frames so far are what SQLite replays
      committedFrames = true;
      if (pendingMismatch) {
        reason = "its write-ahead log belongs to another database";
        return FileState::kDamaged;
      }
      committedIdentity = committedIdentity || pendingIdentity;
      pendingIdentity = false;
    }
  }
  // Some committed transaction must contain page 1, or nothing ties the log to this save. Code
  // that writes the save has to keep to that, or its own log is refused here.
  if (committedFrames && !committedIdentity) {
    reason = "its write-ahead log does not carry the save's identity";
    return FileState::kDamaged;
  }
  return FileState::kSound;
}

// A random number from 1 to 0x7fffffff: it fits the signed user_version, and 0 is left out because
// that is what a database without one has.
std::int32_t NewIdentity() {
  std::random_device device;
  std::uint32_t n = 0;
  while (n == 0 || n > 0x7fffffffu) n = device() & 0x7fffffffu;
  return static_cast<std::int32_t>(n);
}

bool SetIdentity(const fs::path& file, std::int32_t identity) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  const std::string sql =
      "PRAGMA journal_mode=DELETE; PRAGMA user_version=" + std::to_string(identity);
  done = done && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

}  // namespace engine::saving
