// portpoll: the queue poller by output port, on standard input and output.
#include "queuepoll.h"

int main() {
    common::Console console(0, 1);
    queuepoll::run_portpoll(console);
    return 0;
}
