// proctree: the process dispatcher with a selection tree, on standard input and output.
#include "procdispatch.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, procdispatch::PROCTREE_ABOUT,
                                procdispatch::run_proctree);
}
