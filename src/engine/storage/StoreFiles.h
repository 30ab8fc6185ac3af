// The files around a store on disk: what sits in the store's place, the companions SQLite
// keeps beside it, kept copies under time-stamped names, and a write check of the folder.
// They are the file system's side of opening a store; the store itself only sees SQLite.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The files SQLite keeps beside a database while, or after, it writes. They belong to the
// database: a journal left beside a new file would be played back into it.
inline constexpr const char* StoreCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// What is at a path, in words for a message when it is not what a store can be: empty when
// the path is missing or a regular file (or a link to one), otherwise for example "a named
// pipe (FIFO)" or "a folder".
std::string DescribeIfNotAFile(const std::string& path);

// True when a journal or write-ahead log with something in it lies beside the store: opening
// the store will play it back into the file.
bool HasCompanionToPlayBack(const std::string& store);

// A name beside the file that nothing uses yet, neither as a file nor as a companion:
// file.damaged-<stamp>, then file.damaged-<stamp>-2 and so on.
std::string FreeDamagedName(const std::string& file, const std::string& stamp);

// Renames the file and its companions to the kept name; returns the errno of a failed move.
int MoveStoreAside(const std::string& file, const std::string& kept);

// Copies the file and every companion it has, byte for byte and synced, under the kept name.
// Fills the names of the copies made; returns the errno of a failure (copies made so far stay).
int CopyStoreAside(const std::string& file, const std::string& kept, std::vector<std::string>& copies);

// Removes the file and its companions; for a file whose original is kept elsewhere.
void RemoveStoreFiles(const std::string& file);

// Writes the given number of real bytes into a new file in the folder, syncs them and
// removes the file again: a folder on a full disk, or one that cannot be written, fails
// here rather than at the first save. Returns 0 or the errno of the failure.
int CheckFolderWritable(const std::string& folder, long long bytes);

// The UTC stamp in the names of kept copies and exports, as yyyymmddThhmmssZ.
std::string UtcFileStamp(double utcSeconds);

}  // namespace engine
