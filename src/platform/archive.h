#pragma once
// The compressor: a folder packed into one ZIP archive and back. 1 is success.
#include <string>

// Stores every regular file of the folder at the archive's top level under its
// own name; the archive is replaced atomically.
int CompressToFile(const std::string& folder, const std::string& archive);
// Accepts only plain member names (no folder part, "..", absolute path or
// link), at most 32 members and 4 MiB in all, from an archive file of at most
// 4 MiB; writes nothing outside the folder, and nothing at all for an archive
// it refuses.
int DecompressToFolder(const std::string& archive, const std::string& folder);
