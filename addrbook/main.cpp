// addrbook: the address book on standard input and output.
#include "addrbook.h"

int main(int argc, char** argv) {
    return common::program_main(argc, argv, addrbook::ABOUT, addrbook::run_addrbook);
}
