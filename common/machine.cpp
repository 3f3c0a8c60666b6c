// The machine's memory, for the refusal of calls that would not fit in it.
#include "args.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace gw {

double machine_memory()
{
#ifdef _WIN32
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0.0;
    double bytes = static_cast<double>(status.ullTotalPhys);
#else
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0)
        return 0.0;
    double bytes = static_cast<double>(pages) * static_cast<double>(size);
#endif
    // A 32-bit process addresses 4 GB at most, whatever the machine has.
    if (sizeof(void *) == 4 && bytes > 0x1p32)
        bytes = 0x1p32;
    return bytes;
}

void fits_in_memory(double bytes, const char *what)
{
    const double total = machine_memory();
    if (total > 0.0 && bytes > 0.5 * total)
        fail("%s would need %.1f GB, more than half of this machine's memory (%.1f GB).", what, bytes / 1e9,
             total / 1e9);
}

void stop_if_interrupted()
{
    if (volk_interrupted())
        mexErrMsgTxt("Interrupted.");
}

}  // namespace gw
