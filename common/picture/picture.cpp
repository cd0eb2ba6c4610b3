// Picture: the groups, records and fields of one drawing of a program's state.
#include "picture.h"

#include <cstdio>

#include "console/time_stamp.h"

namespace common {

// The four stores are emptied together, since groups index into nodes_, nodes into fields_, and
// groups and fields into text_; limits_ stays as set.
void Picture::clear() {
    groups_.clear();
    nodes_.clear();
    fields_.clear();
    text_.clear();
}

// Returns an offset, not a pointer, so it still holds after text_ grows.
std::uint32_t Picture::keep(std::string_view bytes) {
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_.append(bytes);
    return at;
}

void Picture::begin_group(Shape shape, std::string_view name, int index) {
    PictureGroup& added = groups_.emplace_back();
    added.shape = shape;
    added.name_at = keep(name);
    // A negative index means no suffix; name "row" with index 2 is kept as "row[2]", in one run of
    // text_.
    if (index >= 0) {
        text_.push_back('[');
        text_.append(std::to_string(index));
        text_.push_back(']');
    }
    added.name_size = static_cast<std::uint32_t>(text_.size()) - added.name_at;
    // Needs name_size, set just above, because name(added) is handed to from(). A threshold of 0
    // leaves no record keys-only.
    every_field_from_ = !limits_.keys_only ? 0
                        : limits_.every_field == nullptr
                            ? EveryField::NONE
                            : limits_.every_field->from(this->name(added));
    added.first_node = static_cast<std::uint32_t>(nodes_.size());
}

// Needs a group already begun. Fill in one record's fields before starting the next: they are
// found as a run of field_count from first_field.
RecordFields Picture::record(const void* id) {
    PictureNode& node = nodes_.emplace_back();
    node.id = id;
    node.first_field = static_cast<std::uint32_t>(fields_.size());
    // Tested before the count goes up, so it is the record's position: with a threshold of 2,
    // records 0 and 1 are keys-only, record 2 is not.
    keys_only_ = groups_.back().node_count < every_field_from_;
    ++groups_.back().node_count;
    return RecordFields(*this, node);
}

PictureField& RecordFields::add(std::string_view label, std::string_view value, bool key) {
    PictureField& field = picture_.fields_.emplace_back();
    field.label_at = picture_.keep(label);
    field.label_size = static_cast<std::uint32_t>(label.size());
    field.value_at = picture_.keep(value);
    field.value_size = static_cast<std::uint32_t>(value.size());
    if (key) {
        // Counted from the record's own first field: a key added third gives 2.
        node_.key_field = static_cast<std::int32_t>(node_.field_count);
        const Shape shape = picture_.group().shape;
        if (shape == Shape::LIST || shape == Shape::DOUBLE_LIST) picture_.group().ordered = true;
    }
    ++node_.field_count;
    return field;
}

RecordFields& RecordFields::text(std::string_view label, std::string_view value, FieldRole role) {
    const bool key = role == FieldRole::SORT_KEY;
    if (skipped(key)) return *this;
    add(label, value, key);
    return *this;
}

RecordFields& RecordFields::number(std::string_view label, std::int64_t value, FieldRole role) {
    const bool key = role == FieldRole::SORT_KEY;
    if (skipped(key)) return *this;
    // The longest value, -9223372036854775808, takes 20 characters and a null.
    char digits[24];
    const int size = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    PictureField& field = add(label, std::string_view(digits, static_cast<std::size_t>(size)), key);
    field.number = value;
    field.numeric = true;
    return *this;
}

RecordFields& RecordFields::time(std::string_view label, std::time_t stamp) {
    if (skipped(false)) return *this;
    const TimeStampText stamp_text = time_stamp_text(stamp);
    // Views stamp_text's buffer; add copies the bytes before that local goes.
    std::string_view shown = stamp_text.c_str();
    if (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
    add(label, shown, false);
    return *this;
}

}  // namespace common
