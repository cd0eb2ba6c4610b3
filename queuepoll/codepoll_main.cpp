// codepoll: the queue poller by product code, on standard input and output.
#include "queuepoll.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, queuepoll::CODEPOLL_ABOUT, queuepoll::run_codepoll);
}
