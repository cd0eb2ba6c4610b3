// addrbook: the address book on standard input and output.
#include "addrbook.h"

int main() {
    common::Console console(0, 1);
    addrbook::run_addrbook(console);
    return 0;
}
