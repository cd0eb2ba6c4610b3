// Picture: a program's structures as one drawing, made after the start-up and
// after each menu command, and shown as text (--show), written as Graphviz
// graphs (--pictures) or walked by the fuzz targets' checks.
//
// A picture is a list of groups, one per structure (a queue, a list, a tree, a
// stack, a table), each holding the records it links, in its own order, with
// the fields the program prints for them. A program has one drawing function
// of its state, which calls the group makers below; they walk the structure
// and never change it.
//
// A structure longer than a screen is cut: a chain shows its first and last
// records with the count of the others between them, a tree the nodes nearest
// its root. A walk visits at most `Limits::walk` records, so a picture costs
// the same whatever the structures' size; a queue knows its length and tail, so
// its count is always exact, while a longer list or tree is counted as "more
// than" what was walked. A whole picture (`Limits::whole`) walks everything,
// for the checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "structures/queue.h"
#include "structures/text.h"

namespace common {

enum class Shape : std::uint8_t { QUEUE, LIST, DOUBLE_LIST, TREE, STACK, TABLE };

// With `Limits::keys_only`, the records that keep every field all the same (a
// fuzz model's check compares those a step changed): in the group named, the
// records from this place in the drawing's order on (0: all of them).
class EveryField {
  public:
    static constexpr std::uint32_t NONE = UINT32_MAX;
    virtual std::uint32_t from(std::string_view group_name) const = 0;

  protected:
    ~EveryField() = default;
};

// How much of each structure a picture shows and walks.
struct Limits {
    bool whole = false;      // every record of every structure: no cut, no cap
    std::size_t first = 4;   // a longer chain shows its first records...
    std::size_t last = 2;    // ...and its last ones (a longer queue: its tail alone)
    std::size_t tree = 15;   // a tree shows this many nodes, nearest its root first
    std::size_t walk = 256;  // records visited per list or tree, shown or counted
    bool keys_only = false;  // records keep only the fields they are ordered by (checks)
    const EveryField* every_field = nullptr;  // with keys_only: the groups exempt from it
};

inline constexpr std::int32_t NO_NODE = -1;   // a null link
inline constexpr std::int32_t CUT_NODE = -2;  // a link to a subtree beyond the cut

// One field of a record: its label as the program prints it, and its value.
struct PictureField {
    std::uint32_t label_at, label_size;  // in Picture::text()
    std::uint32_t value_at, value_size;
    std::int64_t number = 0;  // the value of a numeric field
    bool numeric = false;
};

struct PictureNode {
    const void* id = nullptr;    // the record's address: the same record in two pictures
    const void* prev = nullptr;  // DOUBLE_LIST: the record its `prev` link names
    std::uint32_t first_field = 0, field_count = 0;
    std::int32_t left = NO_NODE, right = NO_NODE;  // TREE: children, as indices in the group
    std::int32_t key_field = -1;                   // the field the structure is ordered by
    bool changed = false;                          // added, moved or changed by this step
};

struct PictureGroup {
    std::uint32_t name_at = 0, name_size = 0;
    Shape shape = Shape::QUEUE;
    std::uint32_t first_node = 0, node_count = 0;
    // Chains: nodes before `cut_at` are the first records, the others the last;
    // `hidden` records stand between them. Trees: `hidden` nodes hang at CUT_NODE links.
    std::uint32_t cut_at = 0;
    std::uint64_t hidden = 0;
    bool hidden_at_least = false;  // the walk stopped: `hidden` is a lower bound
    bool ordered = false;        // records are in ascending key order (lists), search order (trees)
    const void* tail = nullptr;  // QUEUE: the record `tail` names, when not empty
    std::uint64_t length = 0;    // QUEUE: the length the queue counts
};

// Adds the fields of one record; returned by Picture::record.
class RecordFields;

class Picture {
  public:
    explicit Picture(Limits limits = {}) : limits_(limits) {}

    const Limits& limits() const { return limits_; }
    void clear();

    // ---- the group makers, for drawing functions ----

    // A fixed table; its rows come from record(), each a row.
    void table(std::string_view name, int index = -1) { begin_group(Shape::TABLE, name, index); }

    // A head/tail FIFO: from head along `next`; the tail as the queue names it.
    template <class Record, class Fields>
    void queue(std::string_view name, int index, const Queue<Record>& queue, const Fields& fields);

    // A singly linked list from `head` along `next`, or a stack from its top.
    template <class Record, class Fields>
    void list(std::string_view name, int index, const Record* head, const Fields& fields,
              Shape shape = Shape::LIST);

    // A doubly linked list from `head` along `next`, each record's `prev` recorded.
    template <class Record, class Fields>
    void double_list(std::string_view name, int index, const Record* head, const Fields& fields);

    // A binary search tree under `root`, linked through `left` and `right`.
    template <class Node, class Fields>
    void tree(std::string_view name, int index, const Node* root, const Fields& fields);

    // A new record of the current group; its fields follow.
    RecordFields record(const void* id);

    // ---- reading ----
    const std::vector<PictureGroup>& groups() const { return groups_; }
    const PictureNode* nodes(const PictureGroup& group) const {
        return nodes_.data() + group.first_node;
    }
    std::size_t node_count() const { return nodes_.size(); }
    const PictureField* fields(const PictureNode& node) const {
        return fields_.data() + node.first_field;
    }
    std::string_view text(std::uint32_t at, std::uint32_t size) const {
        return std::string_view(text_).substr(at, size);
    }
    std::string_view name(const PictureGroup& group) const {
        return text(group.name_at, group.name_size);
    }
    std::string_view label(const PictureField& field) const {
        return text(field.label_at, field.label_size);
    }
    std::string_view value(const PictureField& field) const {
        return text(field.value_at, field.value_size);
    }

    // ---- marking, for the watch ----

    // Marks the `node`th record of the picture (counted over every group) as
    // changed since the picture before, or not; the one thing a reader changes.
    void set_changed(std::size_t node, bool changed) { nodes_[node].changed = changed; }

  private:
    friend class RecordFields;
    void begin_group(Shape shape, std::string_view name, int index);
    PictureGroup& group() { return groups_.back(); }
    std::uint32_t group_size() const {
        return static_cast<std::uint32_t>(nodes_.size()) - groups_.back().first_node;
    }
    std::uint32_t keep(std::string_view bytes);

    // The chain from `first` along `next`: the first records, then up to the walk's
    // cap counted with the last ones kept. `length` and `tail` when the owner knows them.
    template <class Record, class Fields>
    void chain(const Record* first, const Fields& fields, std::size_t length, const Record* tail);
    template <class Record, class Fields>
    void chain_node(const Record* record, const Fields& fields);

    Limits limits_;
    std::uint32_t every_field_from_ = 0;  // the current group's first record with every field
    bool keys_only_ = false;              // the current record keeps only its keys
    std::vector<PictureGroup> groups_;
    std::vector<PictureNode> nodes_;
    std::vector<PictureField> fields_;
    std::string text_;
    std::vector<const void*> ring_;  // the last records a chain walk passed
    struct Pending {
        const void* node;
        std::int32_t parent;
        bool right;
    };
    std::vector<Pending> pending_;  // a tree walk's frontier
};

// What a field is to its structure: `SORT_KEY` marks the field the structure
// is ordered by (the checks compare it; a picture of keys alone keeps it).
enum class FieldRole { PLAIN, SORT_KEY };
inline constexpr FieldRole SORT_KEY = FieldRole::SORT_KEY;

class RecordFields {
  public:
    RecordFields(Picture& picture, PictureNode& node) : picture_(picture), node_(node) {}

    // A word field.
    RecordFields& text(std::string_view label, std::string_view value,
                       FieldRole role = FieldRole::PLAIN);
    template <std::size_t N>
    RecordFields& text(std::string_view label, const Text<N>& value,
                       FieldRole role = FieldRole::PLAIN) {
        return text(label, value.view(), role);
    }
    RecordFields& number(std::string_view label, std::int64_t value,
                         FieldRole role = FieldRole::PLAIN);
    // A time stamp, as the programs print it (without their newline).
    RecordFields& time(std::string_view label, std::time_t stamp);

  private:
    bool skipped(bool key) const { return picture_.keys_only_ && !key; }
    PictureField& add(std::string_view label, std::string_view value, bool key);
    Picture& picture_;
    PictureNode& node_;
};

// ---- the walks ----

template <class Record, class Fields>
void Picture::chain_node(const Record* record, const Fields& fields) {
    RecordFields added = this->record(record);
    fields(added, *record);
}

template <class Record, class Fields>
void Picture::chain(const Record* first, const Fields& fields, std::size_t length,
                    const Record* tail) {
    const std::size_t shown = limits_.first + limits_.last;
    const Record* record = first;
    std::size_t walked = 0;
    if (limits_.whole || (tail != nullptr && length <= shown)) {
        for (; record != nullptr; record = record->next) chain_node(record, fields);
        group().cut_at = group_size();
        return;
    }
    for (; record != nullptr && walked < limits_.first; record = record->next, ++walked) {
        chain_node(record, fields);
    }
    group().cut_at = group_size();
    if (tail != nullptr) {  // a queue: its length and tail are known, nothing more to walk
        if (length > walked) {
            group().hidden = length - walked - 1;
            chain_node(tail, fields);
        }
        return;
    }
    const std::size_t ring = limits_.last > 0 ? limits_.last : 1;  // a ring of none still takes one
    ring_.assign(ring, nullptr);
    std::size_t beyond = 0;  // records after the first ones
    for (; record != nullptr && walked < limits_.walk; record = record->next, ++walked) {
        ring_[beyond++ % ring] = record;
    }
    if (record != nullptr) {  // the walk stopped short of the end
        group().hidden = beyond;
        group().hidden_at_least = true;
        return;
    }
    const std::size_t last = beyond < limits_.last ? beyond : limits_.last;
    group().hidden = beyond - last;
    for (std::size_t i = beyond - last; i < beyond; ++i) {
        chain_node(static_cast<const Record*>(ring_[i % ring]), fields);
    }
}

template <class Record, class Fields>
void Picture::queue(std::string_view name, int index, const Queue<Record>& queue,
                    const Fields& fields) {
    begin_group(Shape::QUEUE, name, index);
    group().length = queue.length;  // an empty queue's too: it must count none
    if (queue.empty()) return;
    group().tail = queue.tail;
    chain(queue.head, fields, queue.length, queue.tail);
}

template <class Record, class Fields>
void Picture::list(std::string_view name, int index, const Record* head, const Fields& fields,
                   Shape shape) {
    begin_group(shape, name, index);
    chain(head, fields, 0, static_cast<const Record*>(nullptr));
}

template <class Record, class Fields>
void Picture::double_list(std::string_view name, int index, const Record* head,
                          const Fields& fields) {
    begin_group(Shape::DOUBLE_LIST, name, index);
    const std::uint32_t first = static_cast<std::uint32_t>(nodes_.size());
    chain(head, fields, 0, static_cast<const Record*>(nullptr));
    for (std::size_t i = first; i < nodes_.size(); ++i) {
        nodes_[i].prev = static_cast<const Record*>(nodes_[i].id)->prev;
    }
}

// Breadth first from the root: the nodes nearest it are shown, the rest counted.
template <class Node, class Fields>
void Picture::tree(std::string_view name, int index, const Node* root, const Fields& fields) {
    begin_group(Shape::TREE, name, index);
    group().ordered = true;
    if (root == nullptr) return;
    pending_.clear();
    pending_.push_back({root, NO_NODE, false});
    const std::size_t shown = limits_.whole ? SIZE_MAX : limits_.tree;
    const std::size_t walk = limits_.whole ? SIZE_MAX : limits_.walk;
    std::size_t visited = 0;
    for (std::size_t next = 0; next < pending_.size() && visited < walk; ++next, ++visited) {
        const Pending here = pending_[next];
        const auto* node = static_cast<const Node*>(here.node);
        std::int32_t at = CUT_NODE;
        if (visited < shown) {
            at = static_cast<std::int32_t>(group_size());
            RecordFields added = record(node);
            fields(added, *node);
        } else {
            ++group().hidden;
        }
        if (here.parent != NO_NODE) {
            PictureNode& parent = nodes_[group().first_node + here.parent];
            (here.right ? parent.right : parent.left) = at;
        }
        // The children of a hidden node are hidden too: their parent is not drawn.
        const std::int32_t parent = at == CUT_NODE ? NO_NODE : at;
        if (node->right != nullptr) pending_.push_back({node->right, parent, true});
        if (node->left != nullptr) pending_.push_back({node->left, parent, false});
    }
    if (visited < pending_.size()) {  // the walk stopped before the whole tree
        group().hidden += pending_.size() - visited;
        group().hidden_at_least = true;
        for (std::size_t i = visited; i < pending_.size(); ++i) {
            const Pending& left_out = pending_[i];
            if (left_out.parent != NO_NODE) {
                PictureNode& parent = nodes_[group().first_node + left_out.parent];
                (left_out.right ? parent.right : parent.left) = CUT_NODE;
            }
        }
    }
}

}  // namespace common
