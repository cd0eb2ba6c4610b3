// StructureCheck: the checks on each picture, and the heap log they read.
#include "structure_check.h"

#include <stdlib.h>  // posix_memalign

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "models/model_check.h"
#include "structures/indexed_list.h"

namespace {

// ---- the heap log ----

// Addresses handed out or taken back during one step. A 4 KB input's largest
// step (learnbridge's bridge run, a frame and eight copies for each of some
// hundreds of frames) notes a few thousand; a step that notes more than the
// log holds goes without the heap check.
constexpr std::size_t LOG_SIZE = std::size_t{1} << 16;

struct HeapLog {
    const void* addresses[LOG_SIZE];
    std::size_t count;
    bool overflowed;

    void note(const void* address) {
        if (count == LOG_SIZE) {
            overflowed = true;
            return;
        }
        addresses[count++] = address;
    }
    void clear() {
        count = 0;
        overflowed = false;
    }
    void sort() { std::sort(addresses, addresses + count); }
    bool holds(const void* address) const {  // once sorted
        return std::binary_search(addresses, addresses + count, address);
    }
};

// Constant-initialized, so an allocation made before any dynamic
// initialization finds them ready (and `recording` off).
constinit bool recording = false;
constinit HeapLog allocated_log{};
constinit HeapLog freed_log{};

void* allocate(std::size_t size) {
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            if (recording) allocated_log.note(memory);
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;) {
        void* memory = nullptr;
        if (posix_memalign(&memory, align, size == 0 ? 1 : size) == 0) {
            if (recording) allocated_log.note(memory);
            return memory;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void release(void* memory) noexcept {
    if (memory == nullptr) return;
    if (recording) freed_log.note(memory);
    std::free(memory);
}

}  // namespace

// ---- the global operator new and delete, every usual form ----

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    release(memory);
}

namespace fuzz {
namespace {

using common::Picture;
using common::PictureField;
using common::PictureGroup;
using common::PictureNode;
using common::Shape;
using common::Step;

// A record of a picture, by address, with the structure that holds it.
struct Held {
    const void* id;
    std::uint32_t group;  // its index in the picture's groups
    std::uint32_t at;     // its index in the group
};

// The records of one picture: an open-addressed table by address, and those
// outside the tables listed in picture order. Its memory is kept from step to
// step, so a step allocates nothing once the pictures have been as large.
class RecordSet {
  public:
    // Empties the set, with room for `count` records.
    void reset(std::size_t count) {
        std::size_t size = 64;
        while (size < 2 * count) size *= 2;
        slots_.assign(size, Held{nullptr, 0, 0});
        mask_ = size - 1;
        listed_.clear();
        names_.clear();
        name_ends_.clear();
    }
    // Adds `record`, or returns the record already there with its address.
    const Held* add(const Held& record) {
        std::size_t slot = slot_of(record.id);
        for (; slots_[slot].id != nullptr; slot = (slot + 1) & mask_) {
            if (slots_[slot].id == record.id) return &slots_[slot];
        }
        slots_[slot] = record;
        return nullptr;
    }
    bool holds(const void* id) const {
        for (std::size_t slot = slot_of(id); slots_[slot].id != nullptr;
             slot = (slot + 1) & mask_) {
            if (slots_[slot].id == id) return true;
        }
        return false;
    }
    void list(const Held& record) { listed_.push_back(record); }
    const std::vector<Held>& listed() const { return listed_; }
    // The structures' names, kept for the messages of the step after.
    void name(std::string_view name) {
        names_.append(name);
        name_ends_.push_back(static_cast<std::uint32_t>(names_.size()));
    }
    std::string_view name(std::uint32_t group) const {
        const std::uint32_t from = group == 0 ? 0 : name_ends_[group - 1];
        return std::string_view(names_).substr(from, name_ends_[group] - from);
    }

  private:
    std::size_t slot_of(const void* id) const {
        return static_cast<std::size_t>(
                   (reinterpret_cast<std::uintptr_t>(id) >> 4) * 0x9E3779B97F4A7C15ULL >> 32) &
               mask_;
    }
    std::vector<Held> slots_;
    std::size_t mask_ = 0;
    std::vector<Held> listed_;
    std::string names_;
    std::vector<std::uint32_t> name_ends_;
};

// This picture's records and the previous one's, swapped after each step;
// and a tree walk's pending nodes.
struct Scratch {
    RecordSet sets[2];
    RecordSet* current = &sets[0];
    RecordSet* previous = &sets[1];
    std::vector<std::int32_t> path;
};

Scratch& scratch() {
    static Scratch* kept = new Scratch;  // never released: the process's end takes it
    return *kept;
}

struct Context {
    std::string_view program;
    const Step& step;
};

[[noreturn]] __attribute__((format(printf, 3, 4))) void fail(const Context& context,
                                                             std::string_view structure,
                                                             const char* format, ...) {
    recording = false;
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    char when[64] = "";
    switch (context.step.kind) {
        case Step::START_UP:
            std::snprintf(when, sizeof when, "after the start-up");
            break;
        case Step::CHOICE:
            std::snprintf(when, sizeof when, "after choice %d", context.step.choice);
            break;
        case Step::END:
            std::snprintf(when, sizeof when, "at the end");
            break;
    }
    std::fprintf(stderr, "structure check: %.*s, step %llu (%s): %.*s: %s\n",
                 static_cast<int>(context.program.size()), context.program.data(),
                 static_cast<unsigned long long>(context.step.number), when,
                 static_cast<int>(structure.size()), structure.data(), what);
    std::fflush(stderr);
    std::abort();
}

int compare_fields(const Picture& picture, const PictureField& a, const PictureField& b) {
    if (a.numeric && b.numeric) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    return byte_order(picture.value(a), picture.value(b));
}

// The key field of `node`, which an ordered structure's records all have.
const PictureField& key_of(const Context& context, const Picture& picture,
                           const PictureGroup& group, const PictureNode& node, std::size_t at) {
    if (node.key_field < 0 || static_cast<std::uint32_t>(node.key_field) >= node.field_count) {
        fail(context, picture.name(group), "record %zu has no key field", at);
    }
    return picture.fields(node)[node.key_field];
}

// "record 3 (Targa=AB12)": a record by its place and its key, for the messages.
std::string describe(const Picture& picture, const PictureNode& node, std::size_t at) {
    std::string text = "record " + std::to_string(at);
    if (node.field_count == 0) return text;
    const PictureField& shown = picture.fields(node)[node.key_field >= 0 ? node.key_field : 0];
    text.append(" (").append(picture.label(shown)).append("=");
    text.append(one_line(picture.value(shown)));
    return text.append(")");
}

void check_queue(const Context& context, const Picture& picture, const PictureGroup& group) {
    const PictureNode* nodes = picture.nodes(group);
    if (group.length != group.node_count) {
        fail(context, picture.name(group), "the queue counts %llu records, its chain holds %u",
             static_cast<unsigned long long>(group.length), group.node_count);
    }
    // An empty queue's tail may still name the last record taken: it is never followed.
    if (group.node_count > 0 && group.tail != nodes[group.node_count - 1].id) {
        fail(context, picture.name(group), "the tail is not the last of its %u records",
             group.node_count);
    }
}

void check_order(const Context& context, const Picture& picture, const PictureGroup& group) {
    const PictureNode* nodes = picture.nodes(group);
    for (std::uint32_t i = 0; i < group.node_count; ++i)
        key_of(context, picture, group, nodes[i], i);
    for (std::uint32_t i = 1; i < group.node_count; ++i) {
        const PictureField& before = picture.fields(nodes[i - 1])[nodes[i - 1].key_field];
        const PictureField& here = picture.fields(nodes[i])[nodes[i].key_field];
        if (compare_fields(picture, before, here) > 0) {
            fail(context, picture.name(group), "%s comes after %s, whose key is greater",
                 describe(picture, nodes[i], i).c_str(),
                 describe(picture, nodes[i - 1], i - 1).c_str());
        }
    }
}

void check_back_links(const Context& context, const Picture& picture, const PictureGroup& group) {
    const PictureNode* nodes = picture.nodes(group);
    for (std::uint32_t i = 0; i < group.node_count; ++i) {
        const void* expected = i == 0 ? nullptr : nodes[i - 1].id;
        if (nodes[i].prev != expected) {
            fail(context, picture.name(group), "%s: its prev link names %s, not %s",
                 describe(picture, nodes[i], i).c_str(),
                 nodes[i].prev == nullptr ? "nothing" : "another record",
                 i == 0 ? "nothing (it is the first)" : "the record before it");
        }
    }
}

// The in-order walk from the root (node 0) over the left and right indices.
void check_tree(const Context& context, const Picture& picture, const PictureGroup& group) {
    const PictureNode* nodes = picture.nodes(group);
    const std::int32_t count = static_cast<std::int32_t>(group.node_count);
    std::vector<std::int32_t>& path = scratch().path;
    path.clear();
    std::int32_t at = count > 0 ? 0 : common::NO_NODE;
    std::int32_t previous = common::NO_NODE;
    std::int32_t visited = 0;
    while (at != common::NO_NODE || !path.empty()) {
        for (; at != common::NO_NODE; at = nodes[at].left) {
            if (at < 0 || at >= count || static_cast<std::int32_t>(path.size()) >= count) {
                fail(context, picture.name(group), "a link leads out of the tree's %d nodes",
                     count);
            }
            key_of(context, picture, group, nodes[at], static_cast<std::size_t>(at));
            path.push_back(at);
        }
        at = path.back();
        path.pop_back();
        if (previous != common::NO_NODE) {
            const PictureField& before = picture.fields(nodes[previous])[nodes[previous].key_field];
            const PictureField& here = picture.fields(nodes[at])[nodes[at].key_field];
            if (compare_fields(picture, before, here) >= 0) {
                fail(
                    context, picture.name(group),
                    "in order, %s comes after %s: keys not strictly ascending",
                    describe(picture, nodes[at], static_cast<std::size_t>(at)).c_str(),
                    describe(picture, nodes[previous], static_cast<std::size_t>(previous)).c_str());
            }
        }
        previous = at;
        if (++visited > count) {
            fail(context, picture.name(group), "the in-order walk passes a node twice");
        }
        at = nodes[at].right;
    }
    if (visited != count) {
        fail(context, picture.name(group), "the in-order walk reaches %d of %d nodes", visited,
             count);
    }
}

// A watch that sends every whole picture to the check, and shows nothing: the
// records carry only their keys, but for the groups `every_field` names, and
// no picture is compared with the one before.
common::WatchOptions checking(std::string_view program, const common::EveryField* every_field) {
    common::WatchOptions options;
    options.program = program;
    options.limits.whole = true;
    options.limits.keys_only = true;
    options.limits.every_field = every_field;
    options.marks = false;
    return options;
}

}  // namespace

StructureCheck::StructureCheck(common::Console& console, std::string_view program, Model* model)
    : console_(console),
      program_(program),
      watch_(
          checking(program, model != nullptr ? &fields_ : nullptr),
          [this](const Picture& picture, const Step& step) { check(picture, step); },
          [this](const Step& step) { prepare(step); }),
      model_(model) {
    fields_.model = model;
    if (model_ != nullptr && !model_->wants_output()) dialogue_.limit = 0;  // the tokens alone
    console_.watch(&watch_, model_ != nullptr ? &dialogue_ : nullptr);
}

StructureCheck::~StructureCheck() {
    recording = false;
    console_.watch(nullptr, nullptr);
}

std::uint32_t StructureCheck::ModelFields::from(std::string_view group_name) const {
    return all ? 0 : model->every_field_from(group_name);
}

// Before the picture: the model applies the step's command, and so knows the
// groups it changed.
void StructureCheck::prepare(const Step& step) {
    recording = false;  // the model's own allocations are none of the program's
    if (model_ == nullptr) return;
    tokens_.clear();
    const std::string_view typed = dialogue_.typed;  // a blank before each token
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t end = std::min(typed.find(' ', at + 1), typed.size());
        tokens_.push_back(typed.substr(at + 1, end - at - 1));
        at = end;
    }
    fields_.compare = model_->step(StepSeen{step, tokens_, dialogue_.text});
    fields_.all = step.kind != Step::CHOICE;
}

void StructureCheck::check(const Picture& picture, const Step& step) {
    recording = false;
    const Context context{program_, step};
    Scratch& kept = scratch();

    // Each structure by its shape.
    const std::vector<PictureGroup>& groups = picture.groups();
    for (const PictureGroup& group : groups) {
        if (group.hidden != 0 || group.hidden_at_least) {
            fail(context, picture.name(group), "a whole picture left %llu records out",
                 static_cast<unsigned long long>(group.hidden));
        }
        switch (group.shape) {
            case Shape::QUEUE:
                check_queue(context, picture, group);
                break;
            case Shape::DOUBLE_LIST:
                check_back_links(context, picture, group);
                [[fallthrough]];
            case Shape::LIST:
                if (group.ordered) check_order(context, picture, group);
                break;
            case Shape::TREE:
                check_tree(context, picture, group);
                break;
            case Shape::STACK:
            case Shape::TABLE:
                break;
        }
    }

    // Every index beside a structure agrees with it: the pictures never show one.
    if (const char* fault = common::AuditedIndex::audit_all())
        fail(context, "an index", "%s", fault);

    // Every record once in the whole picture.
    RecordSet& current = *kept.current;
    std::size_t count = 0;
    for (const PictureGroup& group : groups) count += group.node_count;
    current.reset(count);
    for (std::uint32_t g = 0; g < groups.size(); ++g) {
        const PictureNode* nodes = picture.nodes(groups[g]);
        const bool table = groups[g].shape == Shape::TABLE;
        for (std::uint32_t i = 0; i < groups[g].node_count; ++i) {
            if (const Held* there = current.add({nodes[i].id, g, i})) {
                const std::string_view other = picture.name(groups[there->group]);
                fail(context, picture.name(groups[g]), "%s is also in %.*s",
                     describe(picture, nodes[i], i).c_str(), static_cast<int>(other.size()),
                     other.data());
            }
            if (!table) current.list({nodes[i].id, g, i});
        }
        current.name(picture.name(groups[g]));
    }

    // Every record gone since the previous picture freed, every new one allocated.
    const RecordSet& previous = *kept.previous;
    if (step.number != 0 && !allocated_log.overflowed && !freed_log.overflowed) {
        bool sorted = false;
        auto sort_logs = [&] {
            if (sorted) return;
            allocated_log.sort();
            freed_log.sort();
            sorted = true;
        };
        for (const Held& record : previous.listed()) {
            if (current.holds(record.id)) continue;
            sort_logs();
            if (!freed_log.holds(record.id)) {
                fail(context, previous.name(record.group),
                     "its record %u before this step is in no structure now, and was not freed",
                     record.at);
            }
        }
        for (const Held& record : current.listed()) {
            if (previous.holds(record.id)) continue;
            sort_logs();
            if (!allocated_log.holds(record.id)) {
                const PictureGroup& group = groups[record.group];
                fail(context, picture.name(group),
                     "%s was in no structure before this step, and was not allocated in it",
                     describe(picture, picture.nodes(group)[record.at], record.at).c_str());
            }
        }
    }

    // This picture's records are the next step's "before".
    std::swap(kept.current, kept.previous);

    if (model_ != nullptr) {
        if (fields_.compare) compare(*model_, picture, step, fields_.all);
        model_->settle();
        dialogue_.clear();
    }

    if (step.kind == Step::END) return;  // what follows is the state's release
    allocated_log.clear();
    freed_log.clear();
    recording = true;
}

}  // namespace fuzz
