// callswitch: the telephone switch simulator on standard input and output.
#include "callswitch.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, callswitch::ABOUT, callswitch::run_callswitch);
}
