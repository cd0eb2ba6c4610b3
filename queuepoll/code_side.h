// codepoll's side: the one output list of smaller entries copied from the
// product requests, in ascending order of code.
#pragma once

#include <cstdint>
#include <memory>

#include "console/console.h"
#include "picture/picture.h"
#include "program.h"
#include "records.h"
#include "structures/indexed_list.h"
#include "texts.h"

namespace queuepoll {

// The order of the list of copies: by code, as integers.
struct ByCode {
    using Key = std::int32_t;
    static Key key(const ProductEntry& entry) { return entry.codice; }
    static bool less(Key a, Key b) { return a < b; }
};

// The list of copies; it owns its entries.
using ProductList = common::IndexedList<ProductEntry, ByCode>;

// Makes an entry from `request` and links it in before the first entry of
// strictly greater code, so equal codes stay in filing order; O(log n). The
// request itself is left to the caller.
void insert_copy_by_code(ProductList& list, const ProductRequest& request);

// codepoll's side of the poller (a PollSide): three input queues of product
// requests, polled into the one list of copies it holds.
struct CodeSide {
    using Request = ProductRequest;
    static constexpr int QUEUE_COUNT = 3;
    static constexpr common::MenuTexts PROGRAM_TEXTS{MENU};

    ProductList output_list;

    // Choice 2: the fields of a request, after its queue number.
    void ask_fields(common::Console& console, ProductRequest& input) const;
    // Takes a polled request over: files a copy into the list, and the request
    // itself goes, as nothing refers to it any more.
    void adopt(std::unique_ptr<ProductRequest> request) {
        insert_copy_by_code(output_list, *request);
    }
    // Choice 1: the whole list, or the text of an empty list.
    void show(common::Console& console) const;

    // For the pictures: a waiting request's fields, and the list of copies.
    static void request_fields(common::RecordFields& fields, const ProductRequest& request) {
        fields.number("codice", request.codice)
            .text("prodotto", request.prodotto)
            .text("info", request.info)
            .text("provenienza", request.provenienza);
    }
    void draw(common::Picture& picture) const {
        picture.list("output_list", -1, output_list.head(),
                     [](common::RecordFields& fields, const ProductEntry& entry) {
                         fields.number("Cod", entry.codice, common::SORT_KEY)
                             .text("Prod", entry.prodotto)
                             .text("Info", entry.info);
                     });
    }
};

}  // namespace queuepoll
