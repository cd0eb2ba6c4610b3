// portpoll: the queue poller by output port, on standard input and output.
#include "queuepoll.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, queuepoll::PORTPOLL_ABOUT, queuepoll::run_portpoll);
}
