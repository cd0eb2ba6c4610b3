// codepoll's records and output side: the product request, and the one
// output list of smaller entries copied from it, in ascending order of code.
#pragma once

#include <cstdint>

#include "console.h"
#include "picture.h"
#include "program.h"
#include "text.h"
#include "texts.h"

namespace queuepoll {

struct ProductRequest {
    std::int32_t codice = 0;  // the output list's order key
    common::Text<255> info;
    common::Text<40> prodotto;
    common::Text<21> provenienza;  // kept while queued only, never printed
    ProductRequest* next = nullptr;
};

// What the output list keeps of a request: everything but its origin.
struct ProductEntry {
    std::int32_t codice = 0;
    common::Text<255> info;
    common::Text<40> prodotto;
    ProductEntry* next = nullptr;
};

// Makes an entry from `request` and links it in before the first entry of
// strictly greater code, so equal codes stay in filing order. The request
// itself is left to the caller.
void insert_copy_by_code(ProductEntry*& head, const ProductRequest& request);

// The same for a request polled from its queue, which is deleted once copied:
// nothing refers to it any more.
void file_copy_and_delete(ProductEntry*& head, ProductRequest* request);

// One line per entry from `first` to the end; nothing for an empty list.
void print_list(common::Console& console, const ProductEntry* first);

// codepoll's own part of the poller: three input queues of product requests,
// polled into the one list of copies it holds.
struct ProductSide {
    using Request = ProductRequest;
    static constexpr int QUEUE_COUNT = 3;
    static constexpr common::MenuTexts PROGRAM_TEXTS{MENU};

    ProductEntry* output_list = nullptr;

    ProductSide() = default;
    ProductSide(const ProductSide&) = delete;
    ProductSide& operator=(const ProductSide&) = delete;
    ~ProductSide();  // releases every entry filed

    // Choice 2: the fields of a request, after its queue number.
    void ask_fields(common::Console& console, ProductRequest& input) const;
    // Takes a polled request: files a copy into the list, deletes the request.
    void file(ProductRequest* request) { file_copy_and_delete(output_list, request); }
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
        picture.list("output_list", -1, output_list,
                     [](common::RecordFields& fields, const ProductEntry& entry) {
                         fields.number("Cod", entry.codice, true)
                             .text("Prod", entry.prodotto)
                             .text("Info", entry.info);
                     });
    }
};

}  // namespace queuepoll
