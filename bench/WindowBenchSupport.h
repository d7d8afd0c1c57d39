#pragma once

#include <functional>

namespace keo::bench {

struct WindowBenchOptions
{
    // The measure loads pages: the engine runs as the tests run it, quietly.
    bool webEngine = false;
    // The measure shows help pages, whose scheme must be known before the application exists.
    bool helpScheme = false;
};

// The body of a benchmark of windows: without a display unless one is asked for, with a
// widgets application around the measure; a failure is printed and gives the exit status 1.
int runWindowBenchmark(int argc, char** argv, const std::function<int()>& measure,
                       WindowBenchOptions options = {});

} // namespace keo::bench
