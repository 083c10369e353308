// Linked into every program that opens a window. The system's GL driver keeps allocations for the life of
// the process and is unloaded again when SDL closes its GL library, which leaves the leak checker with
// reports it cannot name. Keeping the driver's libraries loaded for good gives their allocations their
// library's name, and they are set aside below; leaks in our own code are still reported. The driver is
// loaded when the first window opens, never before: a headless run maps no graphics driver at all.
#include <dlfcn.h>

#include <array>

extern "C" void moorwake_keep_gl_driver_loaded() {
    constexpr std::array libraries{"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0", "libEGL.so.1",
                                   "libGLESv2.so.2"};
    for (const char* library : libraries) {
        // A library that is missing here is simply not used by this machine's driver.
        static_cast<void>(::dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE));
    }
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLESv2.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n";
}
