// callswitch: the telephone switch simulator on standard input and output.
#include "callswitch.h"

int main() {
    common::Console console(0, 1);
    common::SystemClock clock;
    callswitch::run_callswitch(console, clock);
    return 0;
}
