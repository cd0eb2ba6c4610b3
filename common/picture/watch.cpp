// Watch: marks each picture's changes against the one before, and sends it on.
#include "watch.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/system_io.h"
#include "held_frees.h"

namespace common {
namespace {

// A step's dialogue kept for its graph's header; a longer one is cut there.
constexpr std::size_t DIALOGUE_LIMIT = 1 << 20;

// FNV-1a, from `hash` on over `bytes`.
constexpr std::uint64_t FNV_START = 0xCBF29CE484222325ULL;
std::uint64_t fnv(std::uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

std::uint64_t hash_name(std::string_view name) {
    return fnv(FNV_START, name) | 1;  // never 0, the empty slot's
}

// Tells whether a record shown in two pictures changed its fields between them.
std::uint64_t hash_fields(const Picture& picture, const PictureNode& node) {
    std::uint64_t hash = FNV_START;
    const PictureField* fields = picture.fields(node);
    for (std::uint32_t f = 0; f < node.field_count; ++f) {
        hash = fnv(hash, picture.value(fields[f]));
        hash = fnv(hash, "\xFF");  // a field's end: "ab","c" differs from "a","bc"
    }
    return hash;
}

std::size_t slot_of(const void* id, std::size_t mask) {
    auto bits = reinterpret_cast<std::uintptr_t>(id);
    bits ^= bits >> 17;
    bits *= 0x9E3779B97F4A7C15ULL;
    return (bits >> 20) & mask;
}

}  // namespace

Watch::Watch(WatchOptions options, Check check, Prepare prepare)
    : options_(std::move(options)),
      check_(std::move(check)),
      prepare_(std::move(prepare)),
      picture_(options_.limits) {
    if (options_.dot_fd >= 0) render_dot_file_header(options_.program, dot_);
    dialogue_.limit = DIALOGUE_LIMIT;
}

Watch::~Watch() {
    send_dot();
}

const Watch::Seen* Watch::find_seen(const void* id) const {
    if (seen_.empty()) return nullptr;
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t i = slot_of(id, mask);; i = (i + 1) & mask) {
        if (seen_[i].id == id) return &seen_[i];
        if (seen_[i].id == nullptr) return nullptr;
    }
}

// A record is changed when it is new to its structure, moved from another, or
// its fields differ. One that a cut hid before and that now comes into view
// (the queue ahead of it moved on) is not, unless its structure grew.
void Watch::mark_changes() {
    for (const PictureGroup& group : picture_.groups()) {
        const std::uint64_t name = hash_name(picture_.name(group));
        const GroupSeen* before = nullptr;
        for (const GroupSeen& seen : groups_seen_) {
            if (seen.name == name) before = &seen;
        }
        const std::uint64_t records = group.node_count + group.hidden;
        const bool came_into_view_only =
            before != nullptr && before->cut && records <= before->records;
        const PictureNode* nodes = picture_.nodes(group);
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            const Seen* seen = find_seen(nodes[i].id);
            const bool changed =
                seen == nullptr
                    ? !came_into_view_only
                    : seen->group != name || seen->fields != hash_fields(picture_, nodes[i]);
            picture_.set_changed(group.first_node + i, changed);
        }
    }
}

void Watch::remember() {
    std::size_t size = 64;
    while (size < 2 * picture_.node_count()) size *= 2;
    seen_.assign(size, Seen{nullptr, 0, 0});
    const std::size_t mask = size - 1;
    groups_seen_.clear();
    for (const PictureGroup& group : picture_.groups()) {
        const std::uint64_t name = hash_name(picture_.name(group));
        groups_seen_.push_back({name, group.node_count + group.hidden, group.hidden > 0});
        const PictureNode* nodes = picture_.nodes(group);
        for (std::uint32_t i = 0; i < group.node_count; ++i) {
            std::size_t slot = slot_of(nodes[i].id, mask);
            while (seen_[slot].id != nullptr && seen_[slot].id != nodes[i].id)
                slot = (slot + 1) & mask;
            seen_[slot] = {nodes[i].id, name, hash_fields(picture_, nodes[i])};
        }
    }
}

Picture& Watch::begin(Console& console, Step::Kind kind, std::int32_t choice) {
    if (prepare_) {
        console.copy_dialogue();
        prepare_(Step{kind, choice, steps_});
    }
    picture_.clear();
    return picture_;
}

void Watch::end(Console& console, Step::Kind kind, std::int32_t choice, std::string_view menu) {
    const Step step{kind, choice, steps_++};
    console.copy_dialogue();
    if (options_.marks) {
        mark_changes();
        remember();
        release_held_frees();  // an address freed from here on was in no picture yet
    }
    if (check_) check_(picture_, step);
    if (options_.show_fd >= 0 && !show_failed_ && kind != Step::END) {
        console.flush();  // the command's own output first, then its picture
        text_.clear();
        // A prompt whose answer came from a file would run into the title.
        if (!options_.typed_input && !console.output_ends_line()) text_.push_back('\n');
        render_text(picture_, options_.program, step, options_.show_utf8, text_);
        if (const int error = system_write_all_unsignalled(options_.show_fd, text_); error != 0) {
            show_failed_ = true;
            say_failed("cannot write standard error", error);
        }
    }
    if (options_.dot_fd >= 0 && !dot_failed_) {
        const std::string_view typed = dialogue_.typed;
        // A step that memory ran out in the middle of is no step: what the
        // file gets is whole steps only.
        const std::size_t whole_steps = dot_.size();
        try {
            const std::string name =
                step_name(step, menu, typed.substr(std::min(values_from_, typed.size())));
            render_dot(picture_, options_.program, step, name, typed, dialogue_.text,
                       dialogue_.left_out, dot_);
        } catch (...) {
            dot_.resize(whole_steps);
            throw;
        }
        send_dot();  // every finished step at once: a session cut later keeps it
    }
    dialogue_.clear();
    values_from_ = 0;
}

void Watch::send_dot() {
    if (dot_failed_ || options_.dot_fd < 0 || dot_.empty()) return;
    if (const int error = system_write_all_unsignalled(options_.dot_fd, dot_); error != 0)
        write_failed(error);
    dot_.clear();
}

void Watch::write_failed(int error) {
    dot_failed_ = true;
    say_failed("cannot write '" + options_.dot_path + "'", error);
}

void Watch::say_failed(std::string_view what, int error) {
    std::string message(options_.program);
    message.append(": ").append(what).append(": ");
    message.append(std::strerror(error)).append("; no more pictures\n");
    system_write_all_unsignalled(STDERR_FILENO, message);
}

}  // namespace common
