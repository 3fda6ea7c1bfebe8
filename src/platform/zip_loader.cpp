// The libzip functions the archive uses, standing in for the library until a
// game is first saved or loaded: the library, with the compression and
// crypto libraries it brings, is loaded then instead of at every start.
// Without it every call fails as an unreadable or unwritable archive would,
// and the loader's reason is told once on stderr.
#include <zip.h>

#include <cstring>

#include "library_loader.h"
#include "loaded_libraries.h"

namespace {

// The function-local static means the load is tried once, on first use, and never again. A failed
// load stays null for the whole run, so every wrapper below keeps taking its fallback.
void* Library() {
  static void* library = LoadSharedLibrary(ZipLibrary);
  return library;
}

// Null when the library did not load; otherwise whatever LibraryFunction gives for the name.
// decltype of the zip.h declaration gives the pointer the exact signature the caller uses.
template <typename Function>
Function* Real(const char* name) {
  void* library = Library();
  return library ? reinterpret_cast<Function*>(LibraryFunction(library, name)) : nullptr;
}

}  // namespace

// The library's own function by the same name, or null.
#define REAL(name) static auto* const real = Real<decltype(::name)>(#name)

zip_t* zip_open(const char* path, int flags, int* error) {
  // The static pointer is resolved on this wrapper's first call only. Later calls reuse it,
  // whether it was found or null.
  REAL(zip_open);
  if (real) return real(path, flags, error);
  // A caller that reads the code sees an archive that could not be opened. A null error pointer is
  // left alone.
  if (error) *error = ZIP_ER_OPEN;
  return nullptr;
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
  REAL(zip_open_from_source);
  return real ? real(source, flags, error) : nullptr;
}

int zip_close(zip_t* zip) {
  REAL(zip_close);
  // -1 is libzip's own failure value here, so callers treat it as a failed write.
  return real ? real(zip) : -1;
}

void zip_discard(zip_t* zip) {
  REAL(zip_discard);
  // Without the library no archive could have been opened through these wrappers, so there is
  // nothing to free.
  if (real) real(zip);
}

void zip_error_init(zip_error_t* error) {
  REAL(zip_error_init);
  if (real) return real(error);
  // Zeroed so that a caller reading the struct later sees no error code instead of uninitialised
  // memory.
  std::memset(error, 0, sizeof *error);
}

void zip_error_fini(zip_error_t* error) {
  REAL(zip_error_fini);
  if (real) real(error);
}

zip_int64_t zip_get_num_entries(zip_t* zip, zip_flags_t flags) {
  REAL(zip_get_num_entries);
  return real ? real(zip, flags) : -1;
}

void zip_stat_init(zip_stat_t* stat) {
  REAL(zip_stat_init);
  if (real) return real(stat);
  // Zeroing clears the valid mask, so no field of the stat is taken as set.
  std::memset(stat, 0, sizeof *stat);
}

int zip_stat_index(zip_t* zip, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat) {
  REAL(zip_stat_index);
  return real ? real(zip, index, flags, stat) : -1;
}

int zip_file_get_external_attributes(zip_t* zip, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* system,
                                     zip_uint32_t* attributes) {
  REAL(zip_file_get_external_attributes);
  return real ? real(zip, index, flags, system, attributes) : -1;
}

zip_int64_t zip_file_add(zip_t* zip, const char* name, zip_source_t* source, zip_flags_t flags) {
  REAL(zip_file_add);
  return real ? real(zip, name, source, flags) : -1;
}

zip_file_t* zip_fopen_index(zip_t* zip, zip_uint64_t index, zip_flags_t flags) {
  REAL(zip_fopen_index);
  return real ? real(zip, index, flags) : nullptr;
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t size) {
  REAL(zip_fread);
  return real ? real(file, buffer, size) : -1;
}

int zip_fclose(zip_file_t* file) {
  REAL(zip_fclose);
  return real ? real(file) : -1;
}

zip_source_t* zip_source_buffer(zip_t* zip, const void* data, zip_uint64_t size, int freeWhenDone) {
  REAL(zip_source_buffer);
  return real ? real(zip, data, size, freeWhenDone) : nullptr;
}

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t size, int freeWhenDone,
                                       zip_error_t* error) {
  REAL(zip_source_buffer_create);
  return real ? real(data, size, freeWhenDone, error) : nullptr;
}

void zip_source_keep(zip_source_t* source) {
  REAL(zip_source_keep);
  if (real) real(source);
}

void zip_source_free(zip_source_t* source) {
  REAL(zip_source_free);
  if (real) real(source);
}

int zip_source_stat(zip_source_t* source, zip_stat_t* stat) {
  REAL(zip_source_stat);
  return real ? real(source, stat) : -1;
}

int zip_source_open(zip_source_t* source) {
  REAL(zip_source_open);
  return real ? real(source) : -1;
}

zip_int64_t zip_source_read(zip_source_t* source, void* buffer, zip_uint64_t size) {
  REAL(zip_source_read);
  return real ? real(source, buffer, size) : -1;
}

int zip_source_close(zip_source_t* source) {
  REAL(zip_source_close);
  return real ? real(source) : -1;
}
