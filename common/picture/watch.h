// Watch: takes a picture of a program's structures after the start-up and
// after each menu command, marks what the step changed, and sends it where
// the command line asked: as text to standard error (--show), as Graphviz
// graphs to a file (--pictures), or to a check (the fuzz targets).
//
// The program runner asks the console for its watch; a program only has its
// drawing function, named in its program table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "picture.h"
#include "picture_views.h"

namespace common {

struct WatchOptions {
    std::string_view program;  // the executable's name, for headings and messages
    int show_fd = -1;          // --show: text pictures go here
    bool show_utf8 = false;    // arrows and box lines, and UTF-8 for Latin-1
    bool typed_input = false;  // input from a terminal, whose echo ends each prompt's line
    int dot_fd = -1;           // --pictures: graphs go here (the watch does not close it)
    std::string dot_path;      // named when a write there fails
    Limits limits;
    bool marks = true;  // compare each picture with the one before (off: checks that need no marks)
};

class Watch {
  public:
    // Handed every picture, after its changes are marked when `marks` is on (the fuzz targets'
    // checks).
    using Check = std::function<void(const Picture&, const Step&)>;
    // Told of each step before its picture is drawn, the step's dialogue copied out (a fuzz
    // model applies the command first and then says which groups to draw in full).
    using Prepare = std::function<void(const Step&)>;

    explicit Watch(WatchOptions options, Check check = nullptr, Prepare prepare = nullptr);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // Whether a write of the pictures (--pictures or --show) failed, and they stopped.
    bool pictures_lost() const { return dot_failed_ || show_failed_; }

    // Where the console copies the dialogue (null when no view needs it).
    Transcript* dialogue() { return options_.dot_fd >= 0 ? &dialogue_ : nullptr; }

    // A cleared picture for the drawing function of the step `kind` (`choice`).
    Picture& begin(Console& console, Step::Kind kind, std::int32_t choice = 0);
    // The menu's choice was read: the tokens typed from here on are the
    // command's values, named in the step's name.
    void command_starts() { values_from_ = dialogue_.typed.size(); }
    // The step is drawn: `menu`, the menu's text, names a choice's step.
    void end(Console& console, Step::Kind kind, std::int32_t choice = 0,
             std::string_view menu = {});

  private:
    struct Seen {
        const void* id;
        std::uint64_t group;   // the group's name, hashed
        std::uint64_t fields;  // the record's fields, hashed
    };
    struct GroupSeen {
        std::uint64_t name;
        std::uint64_t records;  // shown and hidden
        bool cut;
    };
    void mark_changes();
    const Seen* find_seen(const void* id) const;
    void remember();
    void send_dot();
    void write_failed(int error);
    void say_failed(std::string_view what, int error);  // one line on standard error

    WatchOptions options_;
    Check check_;
    Prepare prepare_;
    Picture picture_;
    std::uint64_t steps_ = 0;
    Transcript dialogue_;          // this step's, up to DIALOGUE_LIMIT bytes
    std::size_t values_from_ = 0;  // where the command's values start in dialogue_.typed
    std::string text_;             // the text picture being sent
    std::string dot_;              // graphs waiting to be written
    bool dot_failed_ = false;
    bool show_failed_ = false;
    // The previous picture's shown records, in an open-addressed table.
    std::vector<Seen> seen_;
    std::vector<GroupSeen> groups_seen_;
};

}  // namespace common
