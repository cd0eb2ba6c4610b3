// What the two views of a picture say alike: a step's label, the run of
// empty groups shown as one, and typed Latin-1 words as UTF-8.
#include "picture_views.h"

#include <string>
#include <vector>

namespace common {

std::string step_label(const Step& step) {
    switch (step.kind) {
        case Step::START_UP:
            return "start-up";
        case Step::CHOICE:
            return "choice " + std::to_string(step.choice);
        case Step::END:
            break;
    }
    return "end";
}

std::size_t groups_shown_as_one(const Picture& picture, std::size_t first, std::string& name) {
    const std::vector<PictureGroup>& groups = picture.groups();
    const std::string_view first_name = picture.name(groups[first]);
    name.assign(first_name);
    const std::size_t bracket = first_name.find('[');
    if (groups[first].node_count > 0 || bracket == std::string_view::npos) return 1;
    const std::string_view base = first_name.substr(0, bracket + 1);
    std::size_t end = first + 1;
    while (end < groups.size() && groups[end].node_count == 0 &&
           picture.name(groups[end]).starts_with(base) &&
           picture.name(groups[end]).find('[') == bracket) {
        ++end;
    }
    if (end - first > 1) {
        const std::string_view last = picture.name(groups[end - 1]);
        name.pop_back();  // the first index's closing bracket
        name.append("-").append(last.substr(bracket + 1));
    }
    return end - first;
}

void append_latin1_as_utf8(std::string_view bytes, bool keep_layout, std::string& out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && !(keep_layout && (c == '\t' || c == '\n'))) || byte == 0x7F) {
            const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;  // U+2400 block
            out.push_back(static_cast<char>(0xE0 | picture >> 12));
            out.push_back(static_cast<char>(0x80 | (picture >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (picture & 0x3F)));
        } else if (byte >= 0x80 && byte < 0xA0) {
            out.append("\uFFFD");  // a C1 control: no picture of its own
        } else if (byte >= 0x80) {
            out.push_back(static_cast<char>(0xC0 | byte >> 6));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace common
