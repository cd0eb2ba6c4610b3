// StructureCheck: checks a program's structures, through the pictures its
// watch takes, after the start-up and after every menu command of a fuzzed
// dialogue. Each target makes one beside its console:
//
//     common::Console console(input, sink);
//     fuzz::StructureCheck check(console, "tollgate");
//     tollgate::run_tollgate(console, clock);
//
// After every step it checks, on the whole picture:
//   - every ordered list in its key order (ties allowed): numeric keys as
//     numbers, word keys byte by byte as strcmp orders them;
//   - every tree in search order: its in-order walk strictly ascending;
//   - every doubly linked list's back links: each record's `prev` names the
//     record before it, the first's is null;
//   - every queue's tail naming its last record, and its counted length the
//     number of records from its head;
//   - every index beside a list (indexed_list.h) in step with its list: each
//     key of the list in the index, naming its last record, and no other key;
//   - no record in two places: every record of the picture appears once;
//   - no record lost or come from nowhere: a record held before the step and
//     not after it was freed during the step, and one held after it and not
//     before was allocated during it (table rows, which live inside the
//     state, and the first picture of a run, apart).
// The last two watch the heap: this file's pair replaces the global operator
// new and delete, which note the addresses they hand out and take back while
// a step runs, into fixed buffers, and do nothing more otherwise.
//
// A violation prints one line, naming the program, the step, the structure
// and what is wrong, and aborts, so libFuzzer keeps the input and a replay
// stops on it.
//
// Given a model (models/model_check.h), the model is handed each step's
// tokens and what it wrote before the picture is drawn; the picture carries
// every field of the groups the model says the step changed (of every group
// at the start-up and the end), and after the checks above it is compared
// with the model.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_output.h"
#include "picture/picture.h"
#include "picture/watch.h"

namespace fuzz {

class Model;

class StructureCheck {
  public:
    StructureCheck(common::Console& console, std::string_view program, Model* model = nullptr);
    ~StructureCheck();
    StructureCheck(const StructureCheck&) = delete;
    StructureCheck& operator=(const StructureCheck&) = delete;

  private:
    void prepare(const common::Step& step);
    void check(const common::Picture& picture, const common::Step& step);

    // The groups the picture draws with every field: those the model's step changed.
    class ModelFields final : public common::EveryField {
      public:
        std::uint32_t from(std::string_view group_name) const override;
        const Model* model = nullptr;
        bool all = true;       // the start-up and the end: every group
        bool compare = false;  // the model asked for the picture to be compared
    };

    common::Console& console_;
    std::string_view program_;
    ModelFields fields_;
    common::Watch watch_;
    Model* model_;
    common::Transcript dialogue_;  // the step's tokens and output, for the model
    std::vector<std::string_view> tokens_;
};

}  // namespace fuzz
