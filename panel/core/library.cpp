#include "core/library.h"

#include "core/process_state.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace velq {
namespace {

Functions bound;
bool isBound = false;
// Unbound, as at start: the next use binds the real functions again, without
// any a test put in their place.
const core::ResetRegistration bindingReset{"library binding", [] {
    bound = Functions{};
    isBound = false;
}};

std::string libraryPath()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    const auto slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/libvelqlib32.so";
}

void bind()
{
    const std::string path = libraryPath();
    // Loaded once for the life of the process, like the port it holds.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    Functions f;
#define VELQ_BIND(name)                                                                   \
    f.name = reinterpret_cast<decltype(f.name)>(::dlsym(handle, #name));                  \
    if (f.name == nullptr)                                                                \
        throw std::runtime_error(std::string("cannot find ") + #name + " in " + path);
    VELQ_BOUND_FUNCTIONS(VELQ_BIND)
#undef VELQ_BIND
    bound = f;
    isBound = true;
}

} // namespace

const Functions& lib()
{
    if (!isBound)
        bind();
    return bound;
}

Functions& libraryForTests()
{
    lib();
    return bound;
}

void restoreLibraryForTests()
{
    isBound = false;
    bind();
}

void installLibraryForTests(const Functions& functions)
{
    bound = functions;
    isBound = true;
}

} // namespace velq
