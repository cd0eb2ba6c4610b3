// What a twin program's side must offer: the contract between the state and
// command table two programs share and the one part in which they differ.
//
// Twin programs (proctree and procstack, portpoll and codepoll) share one
// state template and one command table. What differs is the program's side,
// a class held by value in the state: it brings the program's menu, holds
// the structure the shared commands move records into, prints it for choice
// 1 and draws it for the pictures. The shared state names its side `Side`
// and constrains it with the concepts below, so a side that lacks a verb, or
// offers one with other terms of ownership, is refused where the program is
// made rather than deep inside its command table.
//
// Each verb says what becomes of the record handed to it:
//   note(record)     reads the record, which stays where it is, and keeps an
//                    entry of its own made from it (the dispatchers' tree and
//                    stack);
//   adopt(record)    takes the record over as a std::unique_ptr, to link it
//                    into its structure or to drop it once it has kept what it
//                    needs (the pollers' lists).
// A side owns its structures through the owning queue, list and tree, which
// release themselves: it writes no destructor.
#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "console/console.h"
#include "picture/picture.h"
#include "program.h"

namespace common {

// Every side: made empty with the state and never copied (a copy would share
// the records its owning structures hold), the program's menu texts in the
// static `PROGRAM_TEXTS`, the print of choice 1 in `show`, and every structure
// it holds in `draw`, which the state's own drawing calls after its own.
template <class S>
concept TwinSide = std::default_initializable<S> && !std::copy_constructible<S> &&
                   requires(const S& side, Console& console, Picture& picture) {
    { S::PROGRAM_TEXTS } -> std::convertible_to<MenuTexts>;
    side.show(console);
    side.draw(picture);
};

// A side that only reads the `Record`s it is shown and keeps entries of its own.
template <class S, class Record>
concept NotingSide = TwinSide<S> && requires(S& side, const Record& record) {
    side.note(record);
};

// A side that takes over every `Record` it is handed.
template <class S, class Record>
concept AdoptingSide = TwinSide<S> && requires(S& side, std::unique_ptr<Record> record) {
    side.adopt(std::move(record));
};

// A side whose records the user types in: it names the record, `Request`, and
// how many input queues hold them, `QUEUE_COUNT`; `ask_fields` asks for a
// request's fields once the shared command has its queue number, and
// `request_fields` gives a waiting request's fields to the pictures.
template <class S>
concept AskingSide = requires(const S& side, Console& console, typename S::Request& input,
                              RecordFields& fields) {
    { S::QUEUE_COUNT } -> std::convertible_to<int>;
    requires(S::QUEUE_COUNT > 0);
    side.ask_fields(console, input);
    S::request_fields(fields, std::as_const(input));
};

}  // namespace common
