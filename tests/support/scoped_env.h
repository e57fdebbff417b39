/*
 * Copies the variable's old value at construction; destruction puts it back, or unsets a variable
 * that wasn't set before.
 */
#pragma once
// Sets an environment variable for one scope and restores it afterwards.
#include <cstdlib>
#include <optional>
#include <string>

class SCOPED_ENV {
public:
    SCOPED_ENV(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~SCOPED_ENV() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    SCOPED_ENV(const SCOPED_ENV&) = delete;
    SCOPED_ENV& operator=(const SCOPED_ENV&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};
