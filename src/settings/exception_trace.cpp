/*
 * Reports an exception that nothing handled on standard error and in a log file, and gives the
 * process exit_code. Two paths lead to record: run_guarded catches what escapes the program body,
 * and the terminate handler set by install takes what ends elsewhere. install also remembers the
 * current folder, so the log stays there if the program changes folder later.
 */
#include "settings/exception_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <typeinfo>

namespace exception_trace {
namespace {

std::filesystem::path& remembered_start() {
    static std::filesystem::path start;
    return start;
}

std::string type_name_of_current() {
    // Gives a type only while an exception is being handled, so describe calls this from inside
    // its catch clauses.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) return "unknown exception";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type->name();
}

std::string call_stack() {
    void* frames[64];
    int count = backtrace(frames, 64);
    // The symbols come in one allocated block; freeing the array frees its strings too.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    if (!symbols) return text;
    for (int i = 0; i < count; ++i) {
        text += "  ";
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

[[noreturn]] void on_terminate() {
    record(std::current_exception());
    // A terminate handler must not return; _Exit ends the process without running static
    // destructors.
    std::_Exit(exit_code);
}

}  // namespace

void install() {
    std::error_code ignored;
    // On failure the path is empty, which start_directory takes as not remembered.
    remembered_start() = std::filesystem::current_path(ignored);
    std::set_terminate(on_terminate);
}

std::filesystem::path start_directory() {
    if (remembered_start().empty()) {
        std::error_code ignored;
        return std::filesystem::current_path(ignored);
    }
    return remembered_start();
}

std::string describe(std::exception_ptr failure) {
    if (!failure) return "terminated without an exception";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return type_name_of_current() + ": " + e.what();
    } catch (...) {
        return type_name_of_current();
    }
}

void record(std::exception_ptr failure) {
    std::string text = "*** " + timestamp() + " unhandled exception: " + describe(failure) + "\n" + call_stack();
    std::cerr << text << std::flush;
    std::ofstream log(start_directory() / log_name, std::ios::app);
    log << text << '\n';
}

int run_guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (...) {
        record(std::current_exception());
        return exit_code;
    }
}

}  // namespace exception_trace
