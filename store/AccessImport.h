#pragma once
// Access (Jet 3/4) files are read through an SQLite copy of their tables, made once per
// version of the file and kept in the user's cache directory.
#include <string>

// Imports the user tables of an Access (Jet 3/4) file into an SQLite file and returns that
// file's path; throws QueryError when the file cannot be imported. The header is checked
// here; libmdb reads the file only in a confined child process (AccessChild.h), and what it
// sends is checked before it is written (ImportStream.h).
// The copy is named after the file's path and the SHA-256 of its bytes, and holds that hash.
// A copy is reused only when it is a sound SQLite file (PRAGMA quick_check) recording the
// hash of the file as it is now; any other is imported again. In this process the path, the
// device, inode, size and change and modification times key the copy, so an unchanged file
// is not read again for its hash.
// Copies live in AccessCacheDir() when that is a folder of the user's own with mode 0700
// (created so when missing) that can be written; otherwise in a temporary folder of this
// process, removed when it ends.
std::string ImportAccessDatabase(const std::string& path);

// $XDG_CACHE_HOME/kelvaro, else ~/.cache/kelvaro; not created here.
std::string AccessCacheDir();

// Forgets the copies this process knows of, so the next open looks at the disk again.
void ForgetAccessImports();
