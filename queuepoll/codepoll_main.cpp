// codepoll: the queue poller by product code, on standard input and output.
#include "queuepoll.h"

int main() {
    common::Console console(0, 1);
    queuepoll::run_codepoll(console);
    return 0;
}
