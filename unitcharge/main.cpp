// unitcharge: the unit charging program on standard input and output.
#include "unitcharge.h"

int main() {
    common::Console console(0, 1);
    unitcharge::run_unitcharge(console);
    return 0;
}
