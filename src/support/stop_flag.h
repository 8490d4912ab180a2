#pragma once

#include <atomic>

// A stop request that another thread may set; a copy takes its value.
class StopFlag : public std::atomic<bool> {
public:
    using std::atomic<bool>::operator=;
    StopFlag(bool value = false) : std::atomic<bool>(value) {}
    StopFlag(const StopFlag& other) : std::atomic<bool>(other.load()) {}
    StopFlag& operator=(const StopFlag& other)
    {
        store(other.load());
        return *this;
    }
};
