// Defaults for every fuzz target.
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

// No allocation stacks (ASAN_OPTIONS adds to this or overrides it): ASan's stack depot never
// shrinks, and the recursive JSON readers record a new stack for every nesting depth until a long run
// dies out of memory. To see where a reported block was allocated, rerun the finding with
// ASAN_OPTIONS=malloc_context_size=30.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0";
}

// The readers log every rejected input; millions of lines would bury libFuzzer's own. GF_FUZZ_LOG=1
// keeps them (when reproducing a finding).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* keep = std::getenv("GF_FUZZ_LOG");
    if (!keep || std::string_view(keep) != "1") eng::setLogSink([](const char*) {});
    return 0;
}
