// The two queue pollers: portpoll files polled requests into ten lists by
// output port and priority, codepoll files copies into one list by code.
#pragma once

#include "clock.h"
#include "console.h"
#include "poller.h"
#include "port_lists.h"
#include "product_list.h"
#include "texts.h"

namespace queuepoll {

// Run each program's whole dialogue until choice 0 or the end of input.
void run_portpoll(common::Console& console, common::Clock& clock);
void run_codepoll(common::Console& console, common::Clock& clock);

}  // namespace queuepoll
