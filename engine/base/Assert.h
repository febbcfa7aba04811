#pragma once
// Contract checks. ENG_ASSERT(cond, message) is active in debug builds (and wherever
// ENG_ENABLE_ASSERTS is defined); a failed check calls the current assertion handler, which by
// default logs "<file> function:<function> line:<line>" and the message, then aborts.
// Tests replace the handler to record or throw instead (see setAssertHandler).

namespace eng {

// Called for a failed ENG_ASSERT. The handler may return (the code then goes on) or throw.
using AssertHandler = void (*)(const char* expression, const char* message, const char* file,
                               const char* function, int line);

// Installs a handler and returns the previous one; nullptr restores the default.
AssertHandler setAssertHandler(AssertHandler handler);

// Reports a failed check through the current handler.
void assertFailed(const char* expression, const char* message, const char* file, const char* function,
                  int line);

}  // namespace eng

#if !defined(NDEBUG) || defined(ENG_ENABLE_ASSERTS)
#define ENG_ASSERTS_ENABLED 1
#define ENG_ASSERT(cond, message)                                                         \
    do {                                                                                  \
        if (!(cond)) ::eng::assertFailed(#cond, (message), __FILE__, __func__, __LINE__); \
    } while (0)
#else
#define ENG_ASSERTS_ENABLED 0
#define ENG_ASSERT(cond, message) \
    do {                          \
        (void)sizeof(!(cond));    \
    } while (0)
#endif
