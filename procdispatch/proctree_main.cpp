// proctree: the process dispatcher with a selection tree, on standard input and output.
#include "dispatcher.h"

int main() {
    common::Console console(0, 1);
    procdispatch::run_proctree(console);
    return 0;
}
