#pragma once
// Loading a library when it is first needed. On a failure the loader's own
// reason goes to stderr.

// The library by the name the loader knows it by, or null.
void* LoadSharedLibrary(const char* name);
// The library's function by that name, or null.
void* LibraryFunction(void* library, const char* name);
