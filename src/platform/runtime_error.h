#pragma once
// The run-time error of a table field read as the wrong kind (codes 2, 5, 7).
// The window layer installs a reporter that shows a system message box naming
// the code and the table file and then ends the program; without one the
// error goes to stderr and the process exits.
#include <functional>
#include <string>

[[noreturn]] void ReportRuntimeError(int code, const std::string& tableFile);
// The reporter must not return (it ends the program or throws).
void SetRuntimeErrorReporter(std::function<void(int code, const std::string& tableFile)> reporter);
