#pragma once
// What happens to an exception that nothing handles: its trace is appended to
// "exception_trace.log" in the folder the program started in and printed on
// the error stream, and the program ends with a non-zero exit code.
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace exception_trace {

inline constexpr const char* log_name = "exception_trace.log";
inline constexpr int exit_code = 70;

// Remembers the start folder and installs the handler for unhandled
// exceptions. Call once, first thing in main.
void install();

// The start folder remembered by install() (the current folder before that).
std::filesystem::path start_directory();

// Appends the trace of the given exception to the log and the error stream.
void record(std::exception_ptr failure);

// Runs the program body; an exception escaping it is recorded and the
// process ends with exit_code. Otherwise answers the body's exit code.
int run_guarded(const std::function<int()>& body);

// The text written for an exception: its type and message.
std::string describe(std::exception_ptr failure);

}  // namespace exception_trace
