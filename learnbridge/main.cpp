// learnbridge: the learning bridge simulator on standard input and output.
#include "learnbridge.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, learnbridge::ABOUT, learnbridge::run_learnbridge);
}
