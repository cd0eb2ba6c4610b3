// msgsend: the message sender on standard input and output.
#include "msgsend.h"

int main() {
    common::Console console(0, 1);
    msgsend::run_msgsend(console);
    return 0;
}
