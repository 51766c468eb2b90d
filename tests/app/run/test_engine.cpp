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

#elif defined(KELDA_TEST_ENGINE_FILE_SIZE_LIMITED)

#include <dlfcn.h>
#include <sys/resource.h>

#include <csignal>

// The real engine run under a small limit on the size of the files it
// writes, which it meets as it meets a full disk. The limit holds for the
// call only: the program has copied this library into its run folder before,
// and the copy of the real engine would not fit under it.
extern "C" __attribute__((visibility("default"))) std::int32_t _IKELDA(std::int32_t interfaceNumber) {
    void* engine = dlopen(KELDA_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) return 1;
    using EntryPoint = std::int32_t (*)(std::int32_t);
    const auto entry = reinterpret_cast<EntryPoint>(dlsym(engine, "_IKELDA"));
    std::int32_t result = 1;
    if (entry != nullptr) {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = 4096;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        result = entry(interfaceNumber);
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    }
    dlclose(engine);
    return result;
}

#endif
