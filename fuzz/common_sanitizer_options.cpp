// The sanitizers' settings for every fuzz target and every replay of a corpus.
// They come before ASAN_OPTIONS and UBSAN_OPTIONS, which can still change them.
//
// UndefinedBehaviorSanitizer stops at its first finding, so that libFuzzer and
// the replays see it as the crash it is: the fuzz build leaves its checks
// recoverable, and a report that only printed would pass unnoticed.
//
// AddressSanitizer keeps freed memory out of use for 16 MB of later frees
// instead of 256 MB: one input's dialogue frees far less than that, so a use
// after free within an input is still caught, and a long run neither grows to
// hundreds of megabytes nor spends its time faulting in fresh pages.
//
// Under libFuzzer, which runs the same few kilobytes of input over and over,
// the quarantine is 1 MB, passed on in batches of 64 KB: a 4 KB input frees at
// most about 300 KB (learnbridge, a frame and its eight copies per flood), so
// a use after free within an input is still caught, and the freed memory stays
// in the processor's caches, which more than halved learnbridge's time per
// input. AddressSanitizer records no stack at each allocation and free there
// either: the program targets allocate a record per command, and walking and
// storing two stacks for each took a fifth of an input's time. A use after
// free or a leak is caught all the same; its report then lacks where the
// memory was taken and given back, and the input run through the target's
// replay (built with the asan preset) shows both.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" const char* __asan_default_options() {
#ifdef SWITCHSIM_LIBFUZZER
    return "quarantine_size_mb=1:thread_local_quarantine_size_kb=64:malloc_context_size=0";
#else
    return "quarantine_size_mb=16";
#endif
}
