#pragma once
// Checks of invariants the code relies on: ENGINE_ASSERT(condition). On where CHEESEPOT_ASSERTS is
// set (Debug and sanitizer builds), compiled out elsewhere (release builds: the condition is not
// evaluated). A failed check calls the assert handler; the default one logs an error naming the
// condition, the file and the line, and aborts.
namespace engine {

using AssertHandler = void (*)(const char* condition, const char* file, int line);

// Installs a handler (nullptr: the default); gives the one it replaces. A handler that returns
// lets the code go on past the failed check.
AssertHandler SetAssertHandler(AssertHandler handler);
// Whether ENGINE_ASSERT checks anything in this build.
constexpr bool ASSERTS_ON =
#if CHEESEPOT_ASSERTS
    true;
#else
    false;
#endif

void AssertFailed(const char* condition, const char* file, int line);

}  // namespace engine

#if CHEESEPOT_ASSERTS
#define ENGINE_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
