#pragma once
// Making what was written last: a file's bytes and a folder's entries on the
// disk, and a replacement that keeps the old file's permissions. For files
// other code opened (a descriptor, as QFile::handle() gives it).

#include <string>

// Flushes the open file's bytes to the disk. 0 or an errno value.
int SyncFile(int descriptor);

// Flushes the folder's entries, so that a file renamed or created in it
// stays after a crash. False when the folder cannot be opened or synced;
// true where the file system cannot sync folders at all.
bool SyncFolder(const std::string& folder);

// Gives the open file the permission bits of the file at path, when there
// is one: a replacement must be no more open than what it replaces.
void CopyPermissions(const std::string& path, int descriptor);
