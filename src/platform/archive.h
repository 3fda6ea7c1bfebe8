#pragma once
// The compressor: a folder packed into one ZIP archive and back. 1 is success.
#include <string>
#include <vector>

// Stores every regular file of the folder at the archive's top level under its
// own name; the archive is replaced atomically.
int CompressToFile(const std::string& folder, const std::string& archive);
// Unpacks into an empty folder of this user's only, never through a link in
// its place, so that afterwards the folder holds the archive's members and
// nothing beside them. Takes only members of the given names, each once, at
// most 4 MiB in all, from an archive file of at most 4 MiB; an archive
// holding any other member is refused. Every member is read before the first
// is written, and a refused archive leaves the folder empty.
int DecompressToFolder(const std::string& archive, const std::string& folder, const std::vector<std::string>& names);
