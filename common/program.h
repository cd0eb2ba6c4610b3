// A program described as data, and the one runner all ten programs share.
//
// A program is its menu texts, an optional start-up dialogue and a table of
// commands, one per menu choice from 1 up. `run_program` makes the program's
// state, runs the start-up, then the menu loop until choice 0, and ends
// quietly wherever the input ends. The state is made from the clock when it
// takes one, so a test or a fuzzer can run whole dialogues with a clock of its
// own, any number of times in one process.
//
// Twin programs (proctree and procstack, portpoll and codepoll) share one
// state template and one command table; what differs is the program's side,
// a class held by value in the state. twin.h states, as concepts, what a side
// must offer the shared code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "console/clock.h"
#include "console/console.h"
#include "console/texts.h"
#include "picture/picture.h"
#include "picture/watch.h"

namespace common {

struct MenuTexts {
    std::string_view menu;                     // ends without a newline: the choice follows
    std::string_view error = MENU_ERROR_TEXT;  // answer to a choice that names no command
    std::string_view closing = CLOSING_TEXT;   // printed on choice 0
};

// One menu choice: its number, a short name for the reader, what it does.
template <class State>
struct Command {
    std::int32_t choice;
    std::string_view name;
    void (*perform)(Console&, State&);
};

template <class State>
struct Program {
    MenuTexts texts;
    void (*start_up)(Console&, State&);  // null: the menu comes first
    std::span<const Command<State>> commands;
    // Draws every structure of the state, for the pictures taken after the
    // start-up and after each command when the console has a watch.
    void (*draw)(Picture&, const State&) = nullptr;
};

// Takes the picture of `state` for this step, when the console has a watch.
template <class State>
void take_picture(Console& console, const Program<State>& program, const State& state,
                  Step::Kind kind, std::int32_t choice = 0) {
    Watch* watch = console.watcher();
    if (watch == nullptr || program.draw == nullptr) return;
    program.draw(watch->begin(console, kind, choice), state);
    watch->end(console, kind, choice, program.texts.menu);
}

// The command for `choice`, or null when none has that number.
template <class State>
const Command<State>* find_command(std::span<const Command<State>> commands, std::int32_t choice) {
    for (const Command<State>& command : commands) {
        if (command.choice == choice) return &command;
    }
    return nullptr;
}

// Shows the menu and performs choices until choice 0; a choice that names no
// command, or a token that is no number, gets the error text and the menu again.
template <class State>
void run_menu(Console& console, const Program<State>& program, State& state) {
    for (;;) {
        console.write(program.texts.menu);
        const std::optional<std::int32_t> choice = console.read_number();
        if (choice == 0) {
            console.write(program.texts.closing);
            return;
        }
        const Command<State>* command = choice ? find_command(program.commands, *choice) : nullptr;
        if (command == nullptr) {
            console.write(program.texts.error);
            continue;
        }
        if (Watch* watch = console.watcher()) watch->command_starts();
        command->perform(console, state);
        take_picture(console, program, state, Step::CHOICE, *choice);
    }
}

// Runs `program`'s whole dialogue on `console`, until choice 0 or the end of input.
template <class State>
void run_program(Console& console, Clock& clock, const Program<State>& program) {
    auto dialogue = [&](State& state) {
        try {
            if (program.start_up != nullptr) program.start_up(console, state);
            take_picture(console, program, state, Step::START_UP);
            run_menu(console, program, state);
        } catch (const EndOfInput&) {  // the end of input ends the program at once
        }
        take_picture(console, program, state, Step::END);
    };
    // An indexed structure in the state is on the chain of live indexes
    // (AuditedIndex) until the state goes: the analyzer sees the address kept
    // in the chain, not the destructor that takes it off.
    if constexpr (std::is_constructible_v<State, Clock&>) {
        State state(clock);
        dialogue(state);  // NOLINT(clang-analyzer-core.StackAddressEscape)
    } else {
        State state;
        dialogue(state);  // NOLINT(clang-analyzer-core.StackAddressEscape)
    }
}

}  // namespace common
