// What a program sets as it is loaded, before its first allocation. Linked into
// the programs alone (CMakeLists.txt), never into the common library: the tests
// and fuzz targets run on the C library's defaults.
#include <cstdlib>  // which C library this is (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Lets the C library keep the memory that records give back, for the records
// that follow. By default it returns the free top of the heap to the system
// as soon as 128 KiB lie free there, and takes it back, page by page and zeroed,
// when a queue grows again: a program whose queues swing by thousands of
// records paid for that at every swing. Each record is still an allocation of
// its own, released where the program releases it, and the peak stays where the
// records put it. (Blocks of 128 KiB and more keep pages of their own, given
// back when freed.) Sanitizer builds replace the allocator, which ignores this.
//
// It runs as the program is loaded, before the run-time library's own first
// allocations: set later, in program_main, the same threshold measured 2 to 3%
// slower on msgsend's large session.
[[gnu::constructor]] void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);  // free memory kept at the top of the heap
#endif
}

}  // namespace
