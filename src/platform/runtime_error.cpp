/*
 * Holds one optional reporter for run-time errors; reporting calls it, then writes to stderr and
 * exits with code 1 if it returns.
 */
#include "runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int, const std::string&)>& Reporter() {
  static std::function<void(int, const std::string&)> reporter;
  return reporter;
}
}  // namespace

void SetRuntimeErrorReporter(std::function<void(int, const std::string&)> reporter) {
  Reporter() = std::move(reporter);
}

void ReportRuntimeError(int code, const std::string& tableFile) {
  if (Reporter()) Reporter()(code, tableFile);
  std::fprintf(stderr, "run-time error %d in table %s\n", code, tableFile.c_str());
  std::exit(1);
}
