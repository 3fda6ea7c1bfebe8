#include "library_loader.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

void* Reported(void* found, const char* name) {
  if (!found) {
    const char* reason = dlerror();
    std::fprintf(stderr, "%s\n", reason ? reason : name);
    dlerror();  // the loader keeps a told message until asked again
  }
  return found;
}

}  // namespace

void* LoadSharedLibrary(const char* name) { return Reported(dlopen(name, RTLD_NOW | RTLD_LOCAL), name); }

void* LibraryFunction(void* library, const char* name) { return Reported(dlsym(library, name), name); }
