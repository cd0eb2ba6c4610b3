// ConsoleOptions: how a console adapts to what it talks to. The input side
// reads echo, utf8_input and refuse_controls, the output side utf8_output and
// newline_at_end.
#pragma once

namespace common {

// All off, bytes go in and out as they are. The entry point sets them from
// the command line and the terminal.
struct ConsoleOptions {
    bool echo = false;             // each token consumed is written back, with a newline
    bool utf8_output = false;      // bytes 0x80-0xFF go out as their UTF-8 characters
    bool utf8_input = false;       // UTF-8 for U+0080-U+00FF comes in as its Latin-1 byte
    bool refuse_controls = false;  // a word holding a control byte is refused (typed input)
    bool newline_at_end = false;   // output that ends without a newline gets one at the end
};

}  // namespace common
