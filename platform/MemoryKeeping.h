#pragma once
// A long unattended run allocates and frees the same page-sized buffers over and over. By
// default glibc hands freed memory back to the kernel after every page and faults it in again
// for the next one (a quarter of a print run's CPU). Keeping it costs no more peak memory: the
// same buffers are reused.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sk {

inline void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Both thresholds: setting only one turns glibc's adaptive thresholds off and does worse.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest glibc takes
#endif
}

} // namespace sk
