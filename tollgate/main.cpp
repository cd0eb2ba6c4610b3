// tollgate: the toll barrier simulator on standard input and output.
#include "tollgate.h"

int main() {
    common::Console console(0, 1);
    common::SystemClock clock;
    tollgate::run_tollgate(console, clock);
    return 0;
}
