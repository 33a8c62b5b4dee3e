#include "app/script/record_guard.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "app/script/input_script.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path Lexical(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// The path with its links and dots resolved as far as it exists, so that two spellings of one
// file compare equal.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(Lexical(path), error);
  return error ? Lexical(path) : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  if (Resolved(a) == Resolved(b)) return true;
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;  // a hard link
}

bool Within(const fs::path& file, const fs::path& folder) {
  fs::path d = Resolved(folder);
  if (d.filename().empty()) d = d.parent_path();  // "content/"
  const fs::path f = Resolved(file);
  return std::mismatch(d.begin(), d.end(), f.begin(), f.end()).first == d.end();
}

bool NamedAfter(const fs::path& file, const fs::path& save) {
  return file.parent_path() == save.parent_path() &&
         file.filename().string().rfind(save.filename().string(), 0) == 0;
}

// The store names its log, lock, backups and the copies it keeps aside after the save itself,
// as the path was given and as it resolves (the lock follows links).
bool NamedAfterSave(const fs::path& file, const fs::path& save) {
  return NamedAfter(Lexical(file), Lexical(save)) || NamedAfter(Resolved(file), Resolved(save));
}

}  // namespace

bool CheckRecordTarget(const fs::path& path, const RecordGuard& guard) {
  const std::string refused = "--record " + path.string() + " is refused: ";
  const std::string instead = "; name a new file for the recording";
  if (!guard.save.empty() && SameFile(path, guard.save))
    throw RecordRefused(refused + "it is the save file" + instead);
  if (!guard.save.empty() && NamedAfterSave(path, guard.save))
    throw RecordRefused(refused + "it is one of the save's own files (its backups, log or lock)" +
                        instead);
  if (!guard.contentFolder.empty() && Within(path, guard.contentFolder))
    throw RecordRefused(refused + "it lies in the game's content folder " +
                        guard.contentFolder.string() + instead + " outside it");
  for (const fs::path& input : guard.inputs)
    if (SameFile(path, input))
      throw RecordRefused(refused + "it is a file that this run reads" + instead);

  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return false;
  if (!fs::is_regular_file(status))
    throw RecordRefused(refused + "it is not a regular file (a folder, a device or a pipe)" +
                        instead);
  try {
    LoadInputScript(path);
  } catch (const InputScriptError& e) {
    throw RecordRefused(refused +
                        "it holds something other than an input script, which the recording would "
                        "destroy (" +
                        e.what() + ")" + instead + ", or remove this one first");
  }
  return true;
}

}  // namespace app
