// codepoll's output list by code: the fields of a request, filing copies,
// the print of the list.
#include "code_side.h"

#include <memory>
#include <utility>

namespace queuepoll {

void insert_copy_by_code(ProductList& list, const ProductRequest& request) {
    auto entry = std::make_unique<ProductEntry>();
    entry->codice = request.codice;
    entry->prodotto = request.prodotto;
    entry->info = request.info;
    list.adopt(std::move(entry));
}

void CodeSide::ask_fields(common::Console& console, ProductRequest& input) const {
    input.codice = console.ask_number(CODE_PROMPT);
    console.ask_word(PRODUCT_PROMPT, input.prodotto);
    console.ask_word(INFO_PROMPT, input.info);
    console.ask_word(ORIGIN_PROMPT, input.provenienza);
}

void CodeSide::show(common::Console& console) const {
    show_list(console, PRODUCT_LIST_HEADER, output_list.head());
}

}  // namespace queuepoll
