// Stand-ins for the engine library, one per way the run can go wrong.
#include <cstdint>

#if defined(KELDA_TEST_ENGINE_WITHOUT_ENTRY)

// A valid shared library that exports something else than the entry point.
extern "C" __attribute__((visibility("default"))) std::int32_t notTheEntryPoint(std::int32_t n) {
    return n;
}

#elif defined(KELDA_TEST_ENGINE_REFUSING)

// An engine built for another interface number.
extern "C" __attribute__((visibility("default"))) std::int32_t _IKELDA(std::int32_t) {
    return 1;
}

#elif defined(KELDA_TEST_ENGINE_REENTERING)

#include <dlfcn.h>

// Calls back into the test while the run is in progress, so the test can look
// at the state of the run from inside the call (and try a second run).
extern "C" __attribute__((visibility("default"))) std::int32_t _IKELDA(std::int32_t interfaceNumber) {
    using Callback = void (*)(std::int32_t);
    if (auto callback = reinterpret_cast<Callback>(dlsym(RTLD_DEFAULT, "keldaTestInsideEngineCall")))
        callback(interfaceNumber);
    return 0;
}

#endif
