// tollgate: the toll barrier simulator on standard input and output.
#include "tollgate.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, tollgate::ABOUT, tollgate::run_tollgate);
}
