// msgsend: the message sender on standard input and output.
#include "msgsend.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, msgsend::ABOUT, msgsend::run_msgsend);
}
