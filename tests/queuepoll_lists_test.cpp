// Tests of the pollers' structures: filing orders and ties, the copies that
// codepoll files, and lists a million records long. The pass order of
// polling and the copies that enter the queues are in the dialogue tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "queuepoll.h"

namespace queuepoll {
namespace {

std::unique_ptr<PortRequest> port_request(std::int32_t port, std::int32_t priority,
                                          const char* data) {
    auto request = std::make_unique<PortRequest>();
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
        PortList list;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            insert_by_priority(list, port_request(0, c.keys[i], ("r" + std::to_string(i)).c_str()));
        }
        EXPECT_EQ(data_of(list.head()), c.expected) << c.what;
    }
}

TEST(ProductList, InsertByCodeOrdersByKeyThenFilingOrder) {
    for (const OrderCase& c : ORDER_CASES) {
        ProductList list;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            insert_copy_by_code(
                list, product_request(c.keys[i], ("r" + std::to_string(i)).c_str(), "i", "o"));
        }
        EXPECT_EQ(products_of(list.head()), c.expected) << c.what;
    }
}

TEST(ProductList, FilesACopyAndPrintsNoOrigin) {
    ProductList list;
    ProductRequest request = product_request(-3, "vite", "M6", "Torino");
    insert_copy_by_code(list, request);
    insert_copy_by_code(list, request);  // the same values twice make two entries
    const ProductEntry* head = list.head();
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
}

TEST(PortLists, PrintShowsEveryFieldAndNothingWhenEmpty) {
    common::Console console("");
    print_list(console, static_cast<const PortRequest*>(nullptr));
    EXPECT_EQ(console.output(), "");
    PortList list;
    insert_by_priority(list, port_request(7, 2, "zz"));
    insert_by_priority(list, port_request(7, -1, "caff\xE8"));
    print_list(console, list.head());
    EXPECT_EQ(console.output(),
              "\tPriorita'=-1 \tPorta di uscita =7 \tDati=caff\xE8  \n"
              "\tPriorita'=2 \tPorta di uscita =7 \tDati=zz  \n");
}

// The sides adopt what the poll hands them: portpoll links the request itself
// into the list of its port, codepoll files a copy and drops the request
// (a leak or a double delete here fails the sanitized build).
TEST(Sides, AdoptOwnsThePolledRequest) {
    PortSide ports;
    std::unique_ptr<PortRequest> request = port_request(4, 1, "x");
    const PortRequest* filed = request.get();
    ports.adopt(std::move(request));
    EXPECT_EQ(ports.output_lists[4].head(), filed);

    CodeSide products;
    products.adopt(std::make_unique<ProductRequest>(product_request(3, "vite", "M6", "Torino")));
    products.adopt(std::make_unique<ProductRequest>(product_request(1, "dado", "M8", "Bari")));
    EXPECT_EQ(products_of(products.output_list.head()), (std::vector<std::string>{"dado", "vite"}));
}

// A list a million records long prints and is released by the program state
// without recursion, from the output lists and from a waiting queue alike.
TEST(DeepLists, AMillionRecordsPrintAndAreReleased) {
    constexpr int DEPTH = 1000000;
    {
        PollState<PortSide> state;
        for (int i = 0; i < DEPTH; ++i) {
            state.side.output_lists[9].adopt(port_request(9, i, "d"));
        }
        for (int i = 0; i < DEPTH; ++i) state.input_queues[0].append_copy(state.input);
        common::Console console("9");
        state.side.show(console);
        const std::string& out = console.output();
        EXPECT_EQ(out.rfind("Inserisci numero lista out:\nn\tPriorita'=0 ", 0), 0u);
        EXPECT_NE(out.find("\tPriorita'=999999 \tPorta di uscita =9 \tDati=d  \n"),
                  std::string::npos);
    }
    {
        PollState<CodeSide> state;
        for (int i = 0; i < DEPTH; ++i) {
            auto entry = std::make_unique<ProductEntry>();
            entry->codice = i;
            state.side.output_list.adopt(std::move(entry));
        }
        common::Console console("");
        state.side.show(console);
        const std::string& out = console.output();
        EXPECT_EQ(out.rfind("n:\n\tCod=0 ", 0), 0u);
        EXPECT_EQ(out.size() - out.rfind("\tCod=999999 "),
                  std::string("\tCod=999999 \tProd= \tInfo=  \n").size());
    }
}

}  // namespace
}  // namespace queuepoll
