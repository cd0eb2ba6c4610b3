// Drives two in-memory consoles through the same reads and writes, one that
// keeps its output and one that hands it to a sink, and checks that the sink
// is given exactly the kept output, piece by piece as it leaves the buffer,
// and the same answers to every read. The fuzz targets that read the output
// of a dialogue take it from a sink, so a byte lost there would blind them.
//
// The first byte chooses the console options; the rest is both the consoles'
// input and, read from its end backwards, the script of what to do with them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "structures/text.h"

namespace {

// A write longer than the buffer costs copies of 64 KB, and output past 128 KB
// fresh pages from the allocator at every run: one such write is enough.
constexpr int MAX_LONG_WRITES = 1;

void check(bool holds) {
    if (!holds) std::abort();
}

// Longer than the consoles' output buffer, so that a write goes round it.
const std::string& long_text() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < (1 << 16) + 100; ++i) t += "riga " + std::to_string(i) + "\n";
        return t;
    }();
    return text;
}

class Script {
  public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return bytes_.empty(); }
    std::uint8_t next() {
        if (bytes_.empty()) return 0;
        const auto byte = static_cast<std::uint8_t>(bytes_.back());
        bytes_.remove_suffix(1);
        return byte;
    }
    std::string_view take(std::size_t count) {
        count = std::min(count, bytes_.size());
        const std::string_view taken = bytes_.substr(bytes_.size() - count);
        bytes_.remove_suffix(count);
        return taken;
    }

  private:
    std::string_view bytes_;
};

// The same read on both consoles: the same answer, or the end of input for both.
template <class Read>
bool read_both(common::Console& kept, common::Console& sunk, const Read& read) {
    std::optional<decltype(read(kept))> from_kept, from_sunk;
    try {
        from_kept = read(kept);
    } catch (const common::EndOfInput&) {
    }
    try {
        from_sunk = read(sunk);
    } catch (const common::EndOfInput&) {
    }
    check(from_kept == from_sunk);
    return from_kept.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    common::ConsoleOptions options;
    options.echo = data[0] & 1;
    options.utf8_output = data[0] & 2;
    options.utf8_input = data[0] & 4;
    options.newline_at_end = data[0] & 8;
    options.refuse_controls = data[0] & 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string handed;  // everything the sink was given
    std::string kept_output;
    {
        common::Console kept(bytes, options);
        common::Console sunk(
            bytes,
            [&](std::string_view piece) {
                check(!piece.empty());
                handed.append(piece);
            },
            options);
        Script script(bytes);
        std::size_t compared = 0;  // bytes of output already found the same
        int long_writes = 0;
        for (bool input_left = true; input_left && !script.empty();) {
            const std::uint8_t op = script.next();
            switch (op % 6) {
                case 0: {
                    const std::string_view text = script.take(op / 6);
                    kept.write(text);
                    sunk.write(text);
                    break;
                }
                case 1: {
                    if (long_writes == MAX_LONG_WRITES) break;
                    ++long_writes;
                    const std::string_view text =
                        std::string_view(long_text()).substr(std::size_t{script.next()} * 97);
                    kept.write(text);
                    sunk.write(text);
                    break;
                }
                case 2: {
                    const int number = static_cast<std::int8_t>(script.next()) * 1000003;
                    const std::string word(script.take(op / 32));
                    for (common::Console* console : {&kept, &sunk}) {
                        console->print("%d|%05d|%s|%c|%lld|%%|%3d\n", number, number, word.c_str(),
                                       op, static_cast<long long>(number) * 1048576, op);
                    }
                    break;
                }
                case 3:
                    kept.flush();
                    sunk.flush();
                    // What came since the last comparison, the same in both.
                    check(handed.size() == kept.written().size() &&
                          std::string_view(handed).substr(compared) ==
                              std::string_view(kept.written()).substr(compared));
                    compared = handed.size();
                    break;
                case 4:
                    input_left =
                        read_both(kept, sunk, [](common::Console& c) { return c.read_number(); });
                    break;
                case 5:
                    input_left = read_both(kept, sunk, [](common::Console& c) {
                        common::Text<8> word;
                        c.ask_word("?", word);
                        return std::string(word.view());
                    });
                    break;
            }
        }
        sunk.flush();
        kept_output = kept.output();
        check(handed == kept_output);
        check(sunk.written().empty());  // a console with a sink keeps nothing
    }
    // Both ended, adding a newline at the end or not, the same way.
    const bool newline_added =
        options.newline_at_end && !kept_output.empty() && kept_output.back() != '\n';
    check(handed == kept_output + (newline_added ? "\n" : ""));
    return 0;
}
