// What the shared library shows the world: the C names the panel binds, and
// nothing else.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// The exact set the dynamic symbol table must equal. The second test compares whole sets, so an
// export missing from this list fails, and so does a listed name the library does not define.
const std::set<std::string> kExports = {
    "OpenComm", "ReadComm", "WriteComm", "CloseComm", "FlushComm", "GetCommError", "SetCommState16",
    "WaitHundredths", "MinMax", "CalculateIFFT", "GrabSpectrum", "GrabCoefs", "DrawSpectrum", "DrawCoefs",
    // the drawing stand-in's registration of surfaces, which the panel also binds by name
    "VelqRegisterSurface", "VelqReleaseSurface"};

TEST(Exports, EveryNameBindsByName)
{
    // RTLD_NOW resolves every symbol at load time, so a library with an unresolvable dependency
    // fails here rather than at first call. RTLD_LOCAL keeps its symbols out of this process's
    // global namespace.
    void* library = dlopen(VELQLIB32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const auto& name : kExports)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    using MinMaxFn = int16_t (*)(int16_t, int16_t, int16_t);
    // One real call through the looked-up address shows the symbol is callable with the
    // three-short signature, not merely present.
    auto minMax = reinterpret_cast<MinMaxFn>(dlsym(library, "MinMax"));
    ASSERT_NE(minMax, nullptr);
    EXPECT_EQ(minMax(5, 10, 3), 10);
    dlclose(library);
}

TEST(Exports, DynamicSymbolTableHoldsOnlyTheExports)
{
    // nm -D --defined-only lists only symbols the library itself defines in its dynamic table, one
    // per line, ending in the name. The quotes keep a path with spaces as one argument.
    const std::string command = std::string("nm -D --defined-only '") + VELQLIB32_PATH + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> defined;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // The name is the text after the last space. A line without a space is taken whole, and an
        // empty name is skipped.
        const auto space = text.rfind(' ');
        const std::string name = space == std::string::npos ? text : text.substr(space + 1);
        if (!name.empty())
            defined.insert(name);
    }
    // A non-zero status means nm failed or could not run, so an empty or partial set is never
    // compared as if complete.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(defined, kExports);
}

} // namespace
