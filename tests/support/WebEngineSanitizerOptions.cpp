// Built into the test programs that load the web engine, under AddressSanitizer only. The
// engine is not built with the sanitizer, yet its allocations go through the sanitizer's:
// - it keeps much of its memory until the process ends (its profile, its threads' caches),
//   so the leak report would be the engine's, not KEO's;
// - Chromium frees some objects through a base class of another size, which the sanitizer
//   takes for a new/delete mismatch inside the engine.
// Everything else the sanitizer checks stays on; ASAN_OPTIONS set by hand still comes first.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:new_delete_type_mismatch=0";
}
