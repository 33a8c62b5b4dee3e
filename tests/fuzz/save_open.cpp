// Fuzz harness: the save store opening a file of any bytes. The input is the save, and after the
// marker "\n--wal--\n" its write-ahead log, and after "\n--backup--\n" its newest backup. The
// store must end up sound (from the file, the backup or empty) or in memory only, never crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/save/save_store.h"
#include "core/scene/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    // Memory-backed where there is one: the store syncs its files.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "save-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

void Write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetKeptLines(0);
    return true;
  }();
  (void)quiet;
  const fs::path& folder = Folder();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path(), error);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view backup, wal;
  if (const std::size_t at = input.find("\n--backup--\n"); at != std::string_view::npos) {
    backup = input.substr(at + 12);
    input = input.substr(0, at);
  }
  if (const std::size_t at = input.find("\n--wal--\n"); at != std::string_view::npos) {
    wal = input.substr(at + 9);
    input = input.substr(0, at);
  }
  const fs::path save = folder / "save.db";
  Write(save, input);
  if (!wal.empty()) Write(folder / "save.db-wal", wal);
  if (!backup.empty()) Write(folder / "save.db.backup-1", backup);

  engine::SaveStoreSettings settings;
  settings.rules = {{"Money", 0.0, 1e300, {}, {}}, {"Gem", 0.0, 1e300, {}, {}}};
  engine::SaveStore store(save, settings);
  store.GetDouble("Money");
  store.GetInt("TableeCount");
  store.GetIntList("Board");
  store.SetDouble("Money", 1.0);
  store.SetIntList("Board", {1, 2, 3});
  store.Flush();
  return 0;
}
