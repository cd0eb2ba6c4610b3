// The two queue pollers: portpoll files polled requests into ten lists by
// output port and priority, codepoll files copies into one list by code.
#pragma once

#include <cstddef>

#include "console.h"
#include "port_lists.h"
#include "product_list.h"

namespace queuepoll {

// portpoll: ten input queues, requests moved into the list of their port.
struct PortSide {
    using Request = PortRequest;
    static constexpr std::size_t QUEUE_COUNT = 10;
    struct Output {
        OutputLists output_lists{};
    };
    static void ask_fields(common::Console& console, PortRequest& input);
    static void file(Output& output, PortRequest* request);
    static void show_output(common::Console& console, const Output& output);
    static void delete_output(Output& output);
};

// codepoll: three input queues, copies filed into one list by code.
struct ProductSide {
    using Request = ProductRequest;
    static constexpr std::size_t QUEUE_COUNT = 3;
    struct Output {
        ProductEntry* output_list = nullptr;
    };
    static void ask_fields(common::Console& console, ProductRequest& input);
    static void file(Output& output, ProductRequest* request);
    static void show_output(common::Console& console, const Output& output);
    static void delete_output(Output& output);
};

// Run each program's whole dialogue until choice 0 or the end of input.
void run_portpoll(common::Console& console);
void run_codepoll(common::Console& console);

}  // namespace queuepoll
