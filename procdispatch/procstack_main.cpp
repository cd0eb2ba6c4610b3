// procstack: the process dispatcher with a selection stack, on standard input and output.
#include "dispatcher.h"

int main() {
    common::Console console(0, 1);
    procdispatch::run_procstack(console);
    return 0;
}
