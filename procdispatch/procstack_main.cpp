// procstack: the process dispatcher with a selection stack, on standard input and output.
#include "procdispatch.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, procdispatch::PROCSTACK_ABOUT,
                                procdispatch::run_procstack);
}
