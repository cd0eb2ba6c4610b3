// learnbridge: the learning bridge simulator on standard input and output.
#include "learnbridge.h"

int main() {
    common::Console console(0, 1);
    learnbridge::run_learnbridge(console);
    return 0;
}
