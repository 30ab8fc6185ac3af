/*
 * Makes dated copies of a SQLite store in one folder and thins out the old ones. BackUp clears
 * leftovers, may skip a store that matches the newest copy, and otherwise copies under a temporary
 * name, syncs, renames and prunes. The folder is the only record of the copies: List rebuilds the
 * entries from the file names, so NameFor and ParseName must agree on the format. The skip check
 * and Prune both rely on List's newest-first order. One background backup can be held at a time,
 * and its result stays in the future until CollectBackground takes it.
 */
#include "engine/storage/BackupSet.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/storage/PlayerStore.h"
#include "engine/storage/Sha256.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/storage/StoreFiles.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* NamePrefix = "backup-";
constexpr const char* NameSuffix = ".sqlite";
// A copy being made; never listed, and removed by the next backup if one was left behind.
constexpr const char* IncompletePrefix = ".incomplete-";
constexpr std::size_t StampLength = 16;  // 20261223T192100Z
constexpr double SecondsPerDay = 86400;
// A source busy with a save is tried again for this long before the backup gives up.
constexpr int BusyRetries = 250;
constexpr auto BusyPause = std::chrono::milliseconds(20);

// Lets the std::stoi calls in ParseName run without throwing: they only see plain ASCII digits,
// with no sign or space.
bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Reads backup-<stamp>[-N].sqlite; false for any other name.
bool ParseName(const std::string& name, double& utcSeconds, int& sequence) {
  const std::size_t prefix = std::strlen(NamePrefix), suffix = std::strlen(NameSuffix);
  // The length test comes first: it keeps the subtraction below from wrapping and stops prefix,
  // stamp and suffix from overlapping. The shortest valid name has 7 + 16 + 7 = 30 characters.
  if (name.size() < prefix + StampLength + suffix || name.compare(0, prefix, NamePrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, NameSuffix) != 0) {
    return false;
  }
  const std::string stamp = name.substr(prefix, StampLength);
  if (!AllDigits(stamp, 0, 8) || stamp[8] != 'T' || !AllDigits(stamp, 9, 6) || stamp[15] != 'Z') return false;
  // What stands between stamp and suffix. For backup-20261223T192100Z-2.sqlite that is 32 - 7 - 16
  // - 7 = 2 characters, "-2".
  const std::string rest = name.substr(prefix + StampLength, name.size() - prefix - StampLength - suffix);
  sequence = 1;
  if (!rest.empty()) {
    // -2, -3 ...: digits without a leading zero, small enough to count.
    if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' || rest[1] == '0' || !AllDigits(rest, 1, rest.size() - 1)) {
      return false;
    }
    sequence = std::stoi(rest.substr(1));
    // A "-1" is refused because NameFor gives the first copy of a second no number.
    if (sequence < 2) return false;
  }
  std::tm parts{};
  // tm counts years from 1900 and months from 0, so 20261223 gives 126, 11 and 23.
  parts.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
  parts.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
  parts.tm_mday = std::stoi(stamp.substr(6, 2));
  parts.tm_hour = std::stoi(stamp.substr(9, 2));
  parts.tm_min = std::stoi(stamp.substr(11, 2));
  parts.tm_sec = std::stoi(stamp.substr(13, 2));
  const std::tm given = parts;
  const std::time_t seconds = ::timegm(&parts);
  // timegm brings 31 February into March; such a name was not made by the set.
  if (seconds < 0 || parts.tm_mday != given.tm_mday || parts.tm_mon != given.tm_mon || parts.tm_hour != given.tm_hour ||
      parts.tm_min != given.tm_min || parts.tm_sec != given.tm_sec) {
    return false;
  }
  utcSeconds = static_cast<double>(seconds);
  return true;
}

int SyncPath(const std::string& path, int flags) {
  int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  if (descriptor < 0) return errno;
  // errno is saved at once, since the close that follows may overwrite it.
  int failure = ::fsync(descriptor) == 0 ? 0 : errno;
  ::close(descriptor);
  return failure;
}

// Copies the database in source into a new file at target through SQLite's online backup.
// Returns an empty string or what went wrong.
std::string CopyDatabase(const std::string& source, const std::string& target) {
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  // Fits every exit, because sqlite3_close does nothing with a null handle.
  auto close = [&] {
    sqlite3_close(to);
    sqlite3_close(from);
  };
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and must be closed.
    // It is null only when SQLite could not allocate it.
    std::string error = from ? sqlite3_errmsg(from) : "out of memory";
    close();
    return "cannot read " + source + ": " + error;
  }
  sqlite3_busy_timeout(from, 2000);
  if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string error = to ? sqlite3_errmsg(to) : "out of memory";
    close();
    return "cannot write " + target + ": " + error;
  }
  // The copy needs no journal and no syncs of SQLite's own: it lies under a temporary name
  // until it is complete, and is synced once before it is renamed.
  sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
  sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
  if (!copy) {
    // sqlite3_backup_init leaves its error on the destination connection, even when the source is
    // at fault.
    std::string error = sqlite3_errmsg(to);
    close();
    return "cannot write " + target + ": " + error;
  }
  // All pages in one step, so the copy is one moment of the store; a save that holds the
  // store just then is waited for.
  int step = SQLITE_OK;
  // The pauses add up to at most 250 * 20 ms = 5 s, on top of any waiting SQLite does under the
  // busy timeout. Any result other than busy or locked ends the loop at once.
  for (int attempt = 0; attempt < BusyRetries; ++attempt) {
    step = sqlite3_backup_step(copy, -1);
    if (step != SQLITE_BUSY && step != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(BusyPause);
  }
  const int finish = sqlite3_backup_finish(copy);
  std::string error;
  if (step != SQLITE_DONE) {
    // The mask below reduces an extended result code to its primary one: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int code = step == SQLITE_OK ? finish : step;
    // A read error belongs to the store, a write error to the copy.
    error = (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB
                ? "cannot read " + source + ": " + sqlite3_errstr(code)
                : "cannot write " + target + ": " + sqlite3_errstr(code);
  } else if (finish != SQLITE_OK) {
    error = "cannot write " + target + ": " + sqlite3_errstr(finish);
  }
  const int closed = sqlite3_close(to);
  // Keeps close() from closing the same handle a second time.
  to = nullptr;
  if (error.empty() && closed != SQLITE_OK) error = "cannot write " + target + ": " + sqlite3_errstr(closed);
  close();
  return error;
}

}  // namespace

BackupSet::BackupSet(std::string dataDirectory) : folder((fs::path(dataDirectory) / FolderName).string()) {}

// The background task uses this object, so it must end before the members are destroyed.
BackupSet::~BackupSet() { WaitForBackground(); }

bool BackupSet::IsBackupName(const std::string& name) {
  double seconds = 0;
  int sequence = 1;
  return ParseName(name, seconds, sequence);
}

// The inverse of ParseName: sequence 1 gives backup-20261223T192100Z.sqlite and sequence 2 gives
// backup-20261223T192100Z-2.sqlite.
std::string BackupSet::NameFor(double utcSeconds, int sequence) {
  std::string name = NamePrefix + UtcFileStamp(utcSeconds);
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + NameSuffix;
}

std::vector<BackupSet::Entry> BackupSet::List() const {
  std::string ignored;
  return List(ignored);
}

std::vector<BackupSet::Entry> BackupSet::List(std::string& why) const {
  std::vector<Entry> entries;
  std::error_code error;
  why.clear();
  // A folder that does not exist yet means no backups rather than a failure, so why stays empty.
  if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    Entry entry;
    entry.Name = it->path().filename().string();
    if (!ParseName(entry.Name, entry.UtcSeconds, entry.Sequence)) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    entry.Path = it->path().string();
    entries.push_back(std::move(entry));
  }
  // A failure part way through still returns the entries read so far; only why tells that the list
  // may be short.
  if (error) why = "cannot read the backup folder " + folder + ": " + error.message();
  // Directory order is arbitrary. Within one second the higher sequence is the later copy, so -3
  // comes before -2 and before the unnumbered one.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.UtcSeconds != b.UtcSeconds ? a.UtcSeconds > b.UtcSeconds : a.Sequence > b.Sequence;
  });
  return entries;
}

std::optional<BackupSet::Entry> BackupSet::Find(const std::string& name) const {
  for (Entry& entry : List()) {
    if (entry.Name == name) return std::move(entry);
  }
  return std::nullopt;
}

std::vector<bool> BackupSet::KeptByRule(const std::vector<double>& newestFirst, double utcSeconds) {
  return KeptByRule(newestFirst, {}, utcSeconds);
}

// A copy stays if either rule keeps it: it takes one of the HourlyKept places for distinct
// content, or it is the newest of one of the last DailyKept days. With two places and digests A,
// A, B, the first and third copies take them; the second stays only if it is the newest of its
// day. The input must be newest first, or the wrong duplicate would win.
std::vector<bool> BackupSet::KeptByRule(const std::vector<double>& newestFirst, const std::vector<std::string>& digests,
                                        double utcSeconds) {
  std::vector<bool> kept(newestFirst.size(), false);
  // Days are whole UTC days since 1970, not spans of 24 hours: second 863999 falls on day 9 and
  // second 864000 on day 10.
  const long long today = static_cast<long long>(std::floor(utcSeconds / SecondsPerDay));
  std::set<long long> daysKept;
  std::set<std::string> held;
  int distinct = 0;
  for (std::size_t i = 0; i < newestFirst.size(); ++i) {
    // An empty or absent digest means unknown content. Such a copy is never treated as a duplicate
    // and takes a place of its own.
    const std::string digest = i < digests.size() ? digests[i] : "";
    // Among the newest, a copy of what a newer copy holds takes no place of its own.
    if (distinct < HourlyKept && (digest.empty() || held.insert(digest).second)) {
      kept[i] = true;
      ++distinct;
    }
    const long long day = static_cast<long long>(std::floor(newestFirst[i] / SecondsPerDay));
    // The newest of each of the last days; a copy from a day after today (the clock was put
    // back) is no day of the last week and stays only among the newest.
    if (day <= today && today - day < DailyKept && daysKept.insert(day).second) kept[i] = true;
  }
  return kept;
}

// Set this before a background backup starts: its thread reads timeKeys through ContentDigest
// without a lock.
void BackupSet::SetTimeKeys(std::function<bool(const std::string& key)> changesWithTime) {
  timeKeys = std::move(changesWithTime);
}

// Digests the stored values rather than the file's bytes, so two files with a different page
// layout but equal values match. Keys that timeKeys names are left out, or the passing of time
// alone would make each copy look new. Returns an empty string when the file cannot be opened.
std::string BackupSet::ContentDigest(const std::string& file) const {
  auto opened = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Access::ReadOnly);
  if (!opened.Store) return "";
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [key, value] : opened.Store->Values()) {
    if (timeKeys && timeKeys(key)) continue;
    std::string text;
    if (const auto* whole = std::get_if<std::int32_t>(&value)) {
      // The type letter keeps equal-looking values of different types apart: the integer 1 becomes
      // "i1" and the text 1 becomes "s1".
      text = "i" + std::to_string(*whole);
    } else if (const auto* number = std::get_if<float>(&value)) {
      // The raw bits compare floats exactly, with no rounding from a decimal form.
      std::uint32_t bits = 0;
      std::memcpy(&bits, number, sizeof bits);
      text = "f" + std::to_string(bits);
    } else {
      text = "s" + std::get<std::string>(value);
    }
    rows.emplace_back(key, std::move(text));
  }
  std::sort(rows.begin(), rows.end());
  std::string canonical;
  for (const auto& [key, text] : rows) {
    // The lengths make the joined text unambiguous: key "ab" with "i1" gives "2:ab2:i1", while "a"
    // with "bi1" gives "1:a3:bi1".
    canonical += std::to_string(key.size()) + ":" + key + std::to_string(text.size()) + ":" + text;
  }
  return Sha256::HexDigest(canonical);
}

// Opens and digests every listed copy, so the cost grows with their number and size. The copy
// named spare is kept whatever the rule says.
int BackupSet::Prune(double utcSeconds, const std::string& spare) const {
  std::vector<Entry> entries = List();
  std::vector<double> times;
  std::vector<std::string> digests;
  for (const Entry& entry : entries) {
    times.push_back(entry.UtcSeconds);
    digests.push_back(ContentDigest(entry.Path));
  }
  std::vector<bool> kept = KeptByRule(times, digests, utcSeconds);
  int removed = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::error_code error;
    // fs::remove returns false for a file that is already gone or cannot be removed, so only real
    // removals are counted.
    if (!kept[i] && entries[i].Name != spare && fs::remove(entries[i].Path, error)) ++removed;
  }
  return removed;
}

BackupSet::Made BackupSet::BackUp(const std::string& storeFile, double utcSeconds, const std::string& spare,
                                  WhenUnchanged unchanged) {
  Made made;
  std::error_code error;
  fs::create_directories(folder, error);
  // Catches something other than a folder at this path here, before the copy starts.
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    made.Error = "cannot make the backup folder " + folder + ": " + error.message();
    return made;
  }
  // What a killed backup left behind is no backup.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (name.rfind(IncompletePrefix, 0) == 0) fs::remove(it->path(), ignored);
  }
  if (unchanged == WhenUnchanged::Skip) {
    const std::vector<Entry> existing = List();
    // An unreadable store gives an empty digest, which never counts as unchanged; the copy below
    // is then attempted and reports its own error.
    const std::string now = existing.empty() ? "" : ContentDigest(storeFile);
    if (!now.empty() && now == ContentDigest(existing.front().Path)) {
      made.Ok = true;
      made.Unchanged = true;
      made.Copy = existing.front();
      // Pruning still runs without a new copy, because days pass and older copies drop out of the
      // daily rule.
      made.Removed = Prune(utcSeconds, spare);
      return made;
    }
  }
  std::string name;
  int sequence = 1;
  // Looks for a free name because rename would silently replace an existing file. If the plain
  // name for this second is taken, -2 is tried next.
  for (;; ++sequence) {
    name = NameFor(utcSeconds, sequence);
    const fs::path candidate = fs::path(folder) / name;
    std::error_code ignored;
    if (fs::symlink_status(candidate, ignored).type() == fs::file_type::not_found) break;
  }
  const std::string target = (fs::path(folder) / name).string();
  const std::string incomplete = (fs::path(folder) / (IncompletePrefix + name)).string();
  if (std::string failure = CopyDatabase(storeFile, incomplete); !failure.empty()) {
    RemoveStoreFiles(incomplete);
    made.Error = failure;
    return made;
  }
  // The order matters: the data reaches the disk before the final name appears, so a crash cannot
  // leave a half-written file under a listed name. Syncing the folder afterwards makes the rename
  // itself durable.
  int failure = SyncPath(incomplete, O_RDONLY);
  if (failure == 0 && ::rename(incomplete.c_str(), target.c_str()) != 0) failure = errno;
  if (failure == 0) failure = SyncPath(folder, O_RDONLY | O_DIRECTORY);
  if (failure != 0) {
    RemoveStoreFiles(incomplete);
    made.Error = "cannot write " + target + ": " + std::strerror(failure);
    return made;
  }
  made.Ok = true;
  made.Copy.Name = name;
  made.Copy.Path = target;
  // The name holds whole seconds only, so the returned entry drops the fraction too.
  made.Copy.UtcSeconds = std::floor(utcSeconds);
  made.Copy.Sequence = sequence;
  made.Removed = Prune(utcSeconds, spare);
  return made;
}

BackupSet::Made BackupSet::BackUpCurrentStore(const SqlitePreferenceStore& store, const Clock& clock,
                                              const std::string& spare) {
  return BackUp(store.Path(), clock.UtcSecondsNow(), spare);
}

// Returns false while an earlier result is uncollected, even if that backup has finished, since
// the future stays valid until CollectBackground. The path is captured by value because the task
// may outlive the caller's string.
bool BackupSet::BackUpInBackground(const std::string& storeFile, double utcSeconds) {
  if (background.valid()) return false;
  background = std::async(std::launch::async, [this, storeFile, utcSeconds] {
    return BackUp(storeFile, utcSeconds, "", WhenUnchanged::Skip);
  });
  return true;
}

std::optional<BackupSet::Made> BackupSet::CollectBackground() {
  // Waiting for zero seconds only polls, so the caller is never held up by a running backup.
  if (!background.valid() || background.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return std::nullopt;
  }
  // get() empties the future, which allows the next background backup; an exception thrown in the
  // task comes out here.
  return background.get();
}

// Leaves the result in place, so CollectBackground can still fetch it afterwards.
void BackupSet::WaitForBackground() {
  if (background.valid()) background.wait();
}

}  // namespace engine
