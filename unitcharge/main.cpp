// unitcharge: the unit charging program on standard input and output.
#include "unitcharge.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, unitcharge::ABOUT, unitcharge::run_unitcharge);
}
