// Defaults for every fuzz target; ASAN_OPTIONS adds to them or overrides them.
//
// No allocation stacks: ASan's stack depot never shrinks, and the recursive JSON readers record a new
// stack for every nesting depth until a long run dies out of memory. To see where a reported block
// was allocated, rerun the finding with ASAN_OPTIONS=malloc_context_size=30.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0";
}
