// Tests of the pollers' structures: filing orders and ties, the copies that
// enter and leave the queues, the pass order of polling, and lists a million
// records long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_queues.h"
#include "poller.h"
#include "port_lists.h"
#include "product_list.h"
#include "queuepoll.h"

namespace queuepoll {
namespace {

PortRequest* port_request(std::int32_t port, std::int32_t priority, const char* data) {
    auto* request = new PortRequest;
    request->porta_uscita = port;
    request->priorita = priority;
    request->dati.assign(data);
    return request;
}

ProductRequest product_request(std::int32_t code, const char* product, const char* info,
                               const char* origin) {
    ProductRequest request;
    request.codice = code;
    request.prodotto.assign(product);
    request.info.assign(info);
    request.provenienza.assign(origin);
    return request;
}

std::vector<std::string> data_of(const PortRequest* first) {
    std::vector<std::string> names;
    for (; first != nullptr; first = first->next) names.emplace_back(first->dati.view());
    return names;
}

std::vector<std::string> products_of(const ProductEntry* first) {
    std::vector<std::string> names;
    for (; first != nullptr; first = first->next) names.emplace_back(first->prodotto.view());
    return names;
}

struct OrderCase {
    const char* what;
    std::vector<std::int32_t> keys;     // filed in this order; record i is named "r<i>"
    std::vector<std::string> expected;  // names from the head to the end
};

// Each key goes before the first strictly greater one, after every equal one.
const OrderCase ORDER_CASES[] = {
    {"ties keep filing order", {5, 1, 5, 3}, {"r1", "r3", "r0", "r2"}},
    {"negative before non-negative", {0, 7, -1, -2147483647 - 1}, {"r3", "r2", "r0", "r1"}},
    {"smaller than all becomes head", {2, 3, 1}, {"r2", "r0", "r1"}},
    {"equal to the last goes last", {1, 2, 2}, {"r0", "r1", "r2"}},
    {"extremes", {2147483647, -5, 2147483647}, {"r1", "r0", "r2"}},
    {"all equal", {4, 4, 4, 4}, {"r0", "r1", "r2", "r3"}},
};

TEST(PortLists, InsertByPriorityOrdersByKeyThenFilingOrder) {
    for (const OrderCase& c : ORDER_CASES) {
        PortRequest* head = nullptr;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            insert_by_priority(head, port_request(0, c.keys[i], ("r" + std::to_string(i)).c_str()));
        }
        EXPECT_EQ(data_of(head), c.expected) << c.what;
        common::delete_chain(head);
    }
}

TEST(ProductList, InsertByCodeOrdersByKeyThenFilingOrder) {
    for (const OrderCase& c : ORDER_CASES) {
        ProductEntry* head = nullptr;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            insert_by_code(head,
                           product_request(c.keys[i], ("r" + std::to_string(i)).c_str(), "i", "o"));
        }
        EXPECT_EQ(products_of(head), c.expected) << c.what;
        common::delete_chain(head);
    }
}

TEST(ProductList, FilesACopyAndPrintsNoOrigin) {
    ProductEntry* head = nullptr;
    ProductRequest request = product_request(-3, "vite", "M6", "Torino");
    insert_by_code(head, request);
    insert_by_code(head, request);  // the same values twice make two entries
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->next, nullptr);
    EXPECT_NE(head, head->next);
    EXPECT_EQ(head->next->next, nullptr);
    request.prodotto.assign("dado");  // the entries do not share the request's fields
    EXPECT_EQ(products_of(head), (std::vector<std::string>{"vite", "vite"}));

    common::Console console("");
    print_list(console, head);
    EXPECT_EQ(console.output(),
              "\tCod=-3 \tProd=vite \tInfo=M6  \n\tCod=-3 \tProd=vite \tInfo=M6  \n");
    common::delete_chain(head);
}

TEST(PortLists, PrintShowsEveryFieldAndNothingWhenEmpty) {
    common::Console console("");
    print_list(console, static_cast<const PortRequest*>(nullptr));
    EXPECT_EQ(console.output(), "");
    PortRequest* head = nullptr;
    insert_by_priority(head, port_request(7, 2, "zz"));
    insert_by_priority(head, port_request(7, -1, "caff\xE8"));
    print_list(console, head);
    EXPECT_EQ(console.output(),
              "\tPriorita'=-1 \tPorta di uscita =7 \tDati=caff\xE8  \n"
              "\tPriorita'=2 \tPorta di uscita =7 \tDati=zz  \n");
    common::delete_chain(head);
}

TEST(InputQueues, EnqueueCopiesTheInputRecord) {
    common::Queue<PortRequest> queue;
    PortRequest input;
    input.porta_uscita = 4;
    input.priorita = 9;
    input.dati.assign("x");
    enqueue_request(queue, input);
    enqueue_request(queue, input);  // two separate records
    input.dati.assign("changed");   // the input record is the menu's, reused by the next command

    PortRequest* first = take_request(queue);
    PortRequest* second = take_request(queue);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, &input);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->dati.view(), "x");
    EXPECT_EQ(first->porta_uscita, 4);
    EXPECT_EQ(first->priorita, 9);
    EXPECT_EQ(second->dati.view(), "x");
    EXPECT_EQ(take_request(queue), nullptr);
    delete first;
    delete second;
}

TEST(InputQueues, PollingTakesOneHeadPerQueuePerPass) {
    InputQueues<PortRequest, 10> queues{};
    const std::vector<std::pair<int, const char*>> entered = {
        {0, "a1"}, {0, "a2"}, {3, "d1"}, {1, "b1"}, {0, "a3"}, {3, "d2"}, {9, "j1"}};
    for (auto [queue, name] : entered) {
        PortRequest input;
        input.dati.assign(name);
        enqueue_request(queues[queue], input);
    }
    std::vector<std::string> filed;
    poll_input_queues(queues, [&](PortRequest* request) {
        filed.emplace_back(request->dati.view());
        delete request;
    });
    EXPECT_EQ(filed, (std::vector<std::string>{"a1", "b1", "d1", "j1", "a2", "d2", "a3"}));
    for (const auto& queue : queues) EXPECT_TRUE(queue.empty());

    // With every queue empty a poll files nothing, and queues refill from the head.
    poll_input_queues(queues, [&](PortRequest*) { ADD_FAILURE() << "filed from empty queues"; });
    PortRequest input;
    input.dati.assign("late");
    enqueue_request(queues[2], input);
    filed.clear();
    poll_input_queues(queues, [&](PortRequest* request) {
        filed.emplace_back(request->dati.view());
        delete request;
    });
    EXPECT_EQ(filed, std::vector<std::string>{"late"});
}

// A list a million records long prints and is released by the program state
// without recursion, from the output lists and from a waiting queue alike.
TEST(DeepLists, AMillionRecordsPrintAndAreReleased) {
    constexpr int DEPTH = 1000000;
    {
        PollState<PortSide> state;
        PortRequest** link = &state.output.output_lists[9];
        for (int i = 0; i < DEPTH; ++i) {
            *link = port_request(9, i, "d");
            link = &(*link)->next;
        }
        for (int i = 0; i < DEPTH; ++i) enqueue_request(state.input_queues[0], state.input);
        common::Console console("9");
        PortSide::show_output(console, state.output);
        const std::string& out = console.output();
        EXPECT_EQ(out.rfind("Inserisci numero lista out:\nn\tPriorita'=0 ", 0), 0u);
        EXPECT_NE(out.find("\tPriorita'=999999 \tPorta di uscita =9 \tDati=d  \n"),
                  std::string::npos);
    }
    {
        PollState<ProductSide> state;
        ProductEntry** link = &state.output.output_list;
        for (int i = 0; i < DEPTH; ++i) {
            *link = new ProductEntry;
            (*link)->codice = i;
            link = &(*link)->next;
        }
        common::Console console("");
        ProductSide::show_output(console, state.output);
        const std::string& out = console.output();
        EXPECT_EQ(out.rfind("n:\n\tCod=0 ", 0), 0u);
        EXPECT_EQ(out.size() - out.rfind("\tCod=999999 "),
                  std::string("\tCod=999999 \tProd= \tInfo=  \n").size());
    }
}

}  // namespace
}  // namespace queuepoll
