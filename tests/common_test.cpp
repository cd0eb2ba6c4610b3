// Tests of common/: Queue, Text, Console, the menu loop, the time-stamp text and tree walks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/time_stamp.h"
#include "program.h"
#include "shared_texts.h"
#include "structures/list.h"
#include "structures/queue.h"
#include "structures/text.h"
#include "structures/tree.h"
#include "time_zone.h"

using common::Console;
using common::EndOfInput;
using common::Text;

namespace {

// Drives the shared building blocks directly and compares what they return or print with literal
// expected values. Consoles take their input from a string, from a function that hands over the
// next piece, or from file descriptors, and their output is compared byte for byte with the
// expected dialogue. Since typed answers are not part of that output unless echo is on, prompts
// follow one another in the expected strings. Scripted clocks and a fixed time zone keep
// time-dependent results repeatable. Small local types carry just enough state to instantiate the
// queue, program and tree templates.
struct Item {
    int value;
    Item* next;
};

TEST(Queue, KeepsArrivalOrderAndEmptiesWhollyOnTheLastTake) {
    common::Queue<Item> queue;
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.take(), nullptr);
    // The tail is checked apart from the returned null, since a take on an empty queue could
    // return correctly and still disturb it.
    EXPECT_EQ(queue.tail, nullptr);

    // The records live on the stack and are linked through their own next fields, so take must
    // give back these same addresses.
    Item a{1, nullptr}, b{2, nullptr}, c{3, nullptr};
    queue.append(&a);
    queue.append(&b);
    EXPECT_EQ(queue.take(), &a);
    // c arrives after a has left and while b still waits, so the new link has to hang from b and
    // not from a record already taken.
    queue.append(&c);
    EXPECT_EQ(queue.take(), &b);
    EXPECT_EQ(queue.take(), &c);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.tail, nullptr);  // no link to a record the queue no longer holds
    EXPECT_EQ(queue.length, 0u);
    EXPECT_EQ(queue.take(), nullptr);

    // Appending after the queue ran dry starts from the head again.
    queue.append(&a);
    EXPECT_EQ(queue.head, &a);
    EXPECT_EQ(queue.tail, &a);
}

TEST(Queue, AppendCutsTheRecordFromItsFormerChain) {
    Item b{2, nullptr};
    // a arrives with its next field still pointing at b. If append kept that link, the second take
    // would return b, which was never appended.
    Item a{1, &b};
    common::Queue<Item> queue;
    queue.append(&a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(queue.take(), &a);
    EXPECT_EQ(queue.take(), nullptr);
}

TEST(Text, FitsWholeOrNotAtAll) {
    // One of the 8 bytes is reserved, so 7 characters fit: "AB12345" is accepted and the 8
    // characters of "AB123456" are refused.
    Text<8> plate;
    EXPECT_TRUE(plate.assign("AB12345"));
    EXPECT_EQ(plate.view(), "AB12345");
    EXPECT_FALSE(plate.assign("AB123456"));
    EXPECT_EQ(plate.view(), "AB12345");  // untouched by a refused word
    EXPECT_TRUE(plate.assign(""));
    EXPECT_TRUE(plate.empty());
}

TEST(Text, OrdersLikeStrcmp) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each a sorts strictly before b.
    const Case cases[] = {
        {"B", "a"},        {"AB1", "AB10"},    {"AB10", "AB2"},     {"9", "A"},
        {"Ross", "Rossi"}, {"Rossi", "rossi"}, {"zeta", "\xE0lfa"}, {"", "A"},
    };
    // Bytes must be compared as unsigned: read as signed, \xE0 would be -32 and sort before 'z'
    // (122). Digits are compared character by character too, so "AB10" precedes "AB2" because '1'
    // is less than '2'.
    for (const Case& c : cases) {
        Text<8> a, b;
        ASSERT_TRUE(a.assign(c.a));
        ASSERT_TRUE(b.assign(c.b));
        EXPECT_LT(compare(a, b), 0) << c.a << " vs " << c.b;
        EXPECT_GT(compare(b, a), 0) << c.a << " vs " << c.b;
        // The order must not depend on capacity, so the same pair is compared again with the
        // second text in a wider type.
        Text<20> wide;
        ASSERT_TRUE(wide.assign(c.b));
        EXPECT_LT(compare(a, wide), 0) << c.a << " vs " << c.b;
    }
    Text<8> x, y;
    x.assign("same");
    y.assign("same");
    EXPECT_TRUE(x == y);
}

TEST(Text, NulInsideAWordEndsTheText) {
    Text<8> a, b;
    // The explicit length 5 carries the NUL and "cd" into assign. Built from the literal alone,
    // the view would stop at "ab" and the case would test nothing.
    a.assign(std::string_view("ab\0cd", 5));
    b.assign("ab");
    EXPECT_EQ(compare(a, b), 0);
}

// ---- Console ----

TEST(Console, ReadsNumbersExactlyAsWholeTokens) {
    // value is compared just for the tokens that are numbers; the 0 given for the others is not
    // looked at.
    struct Case {
        const char* token;
        bool is_number;
        std::int32_t value;
    };
    // The limit is on the value, not on the number of digits: a long run of zeros before 42 is
    // accepted, while 2147483648 is refused for being one too large. The negative side reaches one
    // further, so -2147483648 must be accepted although its magnitude alone does not fit.
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+7", true, 7},
        {"-15", true, -15},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"00000000000000000000000000042", true, 42},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"12abc", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"1-", false, 0},
        {"\xE8", false, 0},
    };
    for (const Case& c : cases) {
        Console console(std::string(c.token) + "\n");
        std::optional<std::int32_t> number = console.read_number();
        EXPECT_EQ(number.has_value(), c.is_number) << c.token;
        if (c.is_number && number) {
            EXPECT_EQ(*number, c.value) << c.token;
        }
    }
}

TEST(Console, AnyMixOfBlanksSeparatesTokens) {
    Console console(" \t\r\n\v\f1\t\t-2\r\n   3\f4\v5");
    std::vector<std::int32_t> got;
    // Dereferencing without a check relies on the input holding five valid numbers. Vertical tab
    // and form feed count as blanks, so "3\f4\v5" is three tokens, and the sixth read is the one
    // that throws.
    for (int i = 0; i < 5; ++i) got.push_back(*console.read_number());
    EXPECT_EQ(got, (std::vector<std::int32_t>{1, -2, 3, 4, 5}));
    EXPECT_THROW(console.read_number(), EndOfInput);
}

TEST(Console, AskNumberRepromptsOnEveryTokenThatIsNoNumber) {
    Console console("x 1e3 -4");
    EXPECT_EQ(console.ask_number("n?"), -4);
    // Two tokens are refused and the third is accepted, hence three prompts and two error texts.
    // The error text brings its own leading space and closing newline.
    EXPECT_EQ(console.output(), "n? numero errato\nn? numero errato\nn?");
}

TEST(Console, AskNumberAnswersRefusedValuesWithTheirText) {
    Console console("7 -1 3");
    // An empty view accepts the number and any other text refuses it, and that text is what gets
    // printed. The views refer to string literals, so they stay valid after the lambda returns.
    // Here 7 is above 4 and -1 is below 0, so 3 is the first answer accepted.
    auto refuse = [](std::int32_t n) {
        return n < 0 || n > 4 ? std::string_view(" numero errato\n") : std::string_view();
    };
    // The prompt is a function here and runs again for each attempt, which lets it format values
    // such as the upper bound.
    EXPECT_EQ(console.ask_number([&] { console.print("b(%d):", 4); }, refuse), 3);
    EXPECT_EQ(console.output(), "b(4): numero errato\nb(4): numero errato\nb(4):");
}

TEST(Console, AskWordRefusesWhatDoesNotFitAndCutsNothing) {
    Console console("ABCDEFGH ABCDEFG \xE0\xE8");
    Text<8> plate;
    // The 8 letters of the first word exceed the limit of 7. It is dropped whole: neither cut to
    // "ABCDEFG" nor continued with a leftover "H" as the next word.
    console.ask_word("targa:", plate);
    EXPECT_EQ(plate.view(), "ABCDEFG");
    console.ask_word("targa:", plate);
    EXPECT_EQ(plate.view(), "\xE0\xE8");  // Latin-1 bytes are ordinary bytes
    EXPECT_EQ(console.output(), "targa: parola troppo lunga (massimo 7 caratteri)\ntarga:targa:");
}

TEST(Console, MeasuresTokensFarLongerThanAnyField) {
    std::string huge(100000, 'x');
    // The last token is 50,000 zeros followed by 12, so the value has to be worked out across a
    // run of digits far longer than a number needs.
    Console console(huge + " ok " + std::string(50000, '0') + "12");
    Text<256> info;
    console.ask_word("i:", info);
    EXPECT_EQ(info.view(), "ok");
    EXPECT_EQ(console.read_number(), 12);
}

TEST(Console, TokensSplitBetweenReadsAreWhole) {
    // A pipe may hand over a token in pieces; it is still one token.
    const std::vector<std::string> pieces = {
        "12",   "34 -", "0 AB", "C ", std::string(5000, 'x'), std::string(5000, 'x') + " 0000",
        "07\n", ""};
    std::size_t next = 0;
    // Pieces join wherever no blank lies between them: "12" and "34 -" give 1234, "0 AB" and "C "
    // give ABC, and the final "0000" and "07" give 000007. An empty piece means the end of the
    // input.
    Console console([&](std::string_view) { return pieces[next++]; });
    EXPECT_EQ(console.read_number(), 1234);
    EXPECT_EQ(console.read_number(), 0);  // "-" then "0"
    Text<8> word;
    console.ask_word("w:", word);
    EXPECT_EQ(word.view(), "ABC");
    console.ask_word("w:", word);  // ten thousand bytes: refused whole, then "000007" fits
    EXPECT_EQ(word.view(), "000007");
    EXPECT_EQ(console.output(), "w:w: parola troppo lunga (massimo 7 caratteri)\nw:");
}

TEST(Console, EndOfInputAtEveryKindOfPrompt) {
    Text<8> word;
    {
        Console console("");
        EXPECT_THROW(console.read_number(), EndOfInput);
    }
    {
        Console console("   \n\t ");
        // Blanks alone make no token, so the prompt is shown once and no error text follows.
        EXPECT_THROW(console.ask_number("n:"), EndOfInput);
        EXPECT_EQ(console.output(), "n:");
    }
    {
        Console console("abc");
        // "abc" is a complete token, so it is refused and the prompt is repeated before the end of
        // input is noticed.
        EXPECT_THROW(console.ask_number("n:"), EndOfInput);
        EXPECT_EQ(console.output(), "n: numero errato\nn:");
    }
    {
        Console console("TOOLONGWORD");
        EXPECT_THROW(console.ask_word("w:", word), EndOfInput);
        EXPECT_EQ(console.output(), "w: parola troppo lunga (massimo 7 caratteri)\nw:");
    }
    {
        Console console("last");  // a token closed by the end of input still counts
        console.ask_word("w:", word);
        EXPECT_EQ(word.view(), "last");
        EXPECT_THROW(console.ask_word("w:", word), EndOfInput);
    }
}

TEST(Console, FlushesJustBeforeWaitingAndNotOtherwise) {
    // The driver sees exactly what a user would see each time the program waits.
    std::vector<std::string> seen;
    std::vector<std::string> pieces = {"1 2\n", "3\n", ""};
    std::size_t next = 0;
    // The argument is the whole output so far, not just what is new since the last call, which is
    // why the expected entries grow.
    Console console([&](std::string_view written) {
        seen.emplace_back(written);
        return pieces[next++];
    });
    EXPECT_EQ(console.ask_number("a:"), 1);
    EXPECT_EQ(console.ask_number("b:"), 2);  // input already waiting: no flush
    EXPECT_EQ(console.ask_number("c:"), 3);
    EXPECT_THROW(console.ask_number("d:"), EndOfInput);
    // The first piece, "1 2\n", answers both a: and b:, so b: stays in the buffer until the wait
    // for the third number sends it along with c:.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:", "a:b:c:", "a:b:c:d:"}));
}

TEST(Console, PrintFormatsLongTextsWhole) {
    Console console("");
    std::string long_word(100000, 'y');
    console.write("<");
    // The word is far longer than a formatting buffer is likely to be, and the values after it
    // prove that formatting goes on past it. 1LL << 40 is 1099511627776, which needs the 64-bit
    // conversion.
    console.print("%s|%d|%lld", long_word.c_str(), -5, 1LL << 40);
    console.write(">");
    EXPECT_EQ(console.output(), "<" + long_word + "|-5|1099511627776>");
}

TEST(Console, PrintMatchesPrintfForEveryConversionItKnows) {
    Console console("");
    // A width is a minimum, so %02d prints 123 in full, and the sign counts towards it, so %05d
    // turns -42 into -0042. The smallest 64-bit value is written as a subtraction because its
    // magnitude does not fit a long long literal.
    console.print("%02d:%02d|%3d|%7s|%1d|%c|%%|%lld|%05d|%3lld", 5, 123, 7, "abc", 0, 'Z',
                  -9223372036854775807LL - 1, -42, 12345LL);
    EXPECT_EQ(console.output(), "05:123|  7|    abc|0|Z|%|-9223372036854775808|-0042|12345");
}

TEST(Console, PrintRefusesAConversionOutsideItsSet) {
    // A text with another conversion is a mistake in the program: it must
    // fail here, not print something else.
    for (const char* format : {"%x", "%5.1f", "%-3d", "%ld", "%u", "a %"}) {
        Console console("");
        EXPECT_THROW(console.print(format, 1), std::invalid_argument) << format;
    }
}

TEST(Console, RangedPromptsAcceptBothEndsAndRefuseJustPastThem) {
    struct Case {
        const char* id;
        const char* input;
        std::int32_t value;
        const char* output;
    };
    const common::Range range{-2, 9};
    const Case asked_again[] = {
        {"r1", "-2", -2, "n:"},
        {"r2", "9", 9, "n:"},
        {"r3", "-3 10 x 0", 0, "n:no\nn:no\nn: numero errato\nn:"},
    };
    // In r3, -3 and 10 are numbers outside the range and get the caller's "no", while x is no
    // number and gets the standard error text. All three are asked again, and 0 is accepted.
    for (const Case& c : asked_again) {
        Console console(c.input);
        EXPECT_EQ(console.ask_number_in("n:", range, "no\n"), c.value) << c.id;
        EXPECT_EQ(console.output(), c.output) << c.id;
    }
    const Case back_to_menu[] = {
        {"r4", "-2", -2, "n:"},
        {"r5", "9", 9, "n:"},
        {"r6", "-3", 0, "n: numero errato"},
        {"r7", "10", 0, "n: numero errato"},
        {"r8", "x 10", 0, "n: numero errato\nn: numero errato"},
    };
    // In this variant a number out of range gives up with an empty result, while a token that is
    // no number is still asked again. In r8, x brings a second prompt and 10 then ends the call,
    // with no newline after its error text.
    for (const Case& c : back_to_menu) {
        Console console(c.input);
        const std::optional<std::int32_t> got = console.try_ask_number_in("n:", range);
        EXPECT_EQ(got.value_or(0), c.value) << c.id;
        // value_or(0) cannot tell a refusal from a typed 0, so presence is checked separately: a
        // result exists exactly when nothing but the prompt was printed. The std::string makes
        // this compare characters, not pointers.
        EXPECT_EQ(got.has_value(), std::string(c.output) == "n:") << c.id;
        EXPECT_EQ(console.output(), c.output) << c.id;
    }
}

TEST(Console, OutputThatCannotBeWrittenIsDroppedNotKept) {
    const int read_only = open("/dev/null", O_RDONLY);  // every write fails
    ASSERT_GE(read_only, 0);
    {
        Console console(-1, read_only);
        for (int i = 0; i < 3; ++i) {
            console.write("lost");
            console.flush();
        }
        EXPECT_EQ(console.written(), "");
        EXPECT_EQ(console.output_error(), EBADF);
    }
    // A prompt that cannot be shown ends the input: no answer is read after it.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    // An answer is already waiting in the pipe, so the exception below can only come from the
    // failed prompt and not from a lack of input.
    ASSERT_EQ(write(input[1], "1\n", 2), 2);
    // With the write end closed, a read made by mistake would reach the end of the pipe instead of
    // blocking the test.
    close(input[1]);
    {
        Console console(input[0], read_only);
        console.write("n:");
        EXPECT_THROW(console.read_number(), common::EndOfInput);
        EXPECT_EQ(console.output_error(), EBADF);
    }
    close(input[0]);
    close(read_only);
}

// ---- what changes at a terminal, and --echo ----

TEST(Console, Utf8InputBecomesLatin1AndAWordBeyondItIsRefused) {
    struct Case {
        const char* id;
        const char* typed;
        const char* stored;  // what the field holds, as Latin-1 bytes
        const char* output;
    };
    const std::string prompt = "w:";
    const std::string refused = prompt + test_support::texts::NOT_LATIN1;
    const Case cases[] = {
        {"u1", "\xC3\xA0\xC3\xA8", "\xE0\xE8", "w:"},  // two characters, two bytes
        {"u2", "\xC2\x80\xC3\xBF", "\x80\xFF", "w:"},  // both ends of the range
        {"u3", "\xC3\xA0\xC3\xA0\xC3\xA0\xC3\xA0", "\xE0\xE0\xE0\xE0", "w:"},  // four fit in four
        {"u4", "\xE2\x82\xAC ok", "ok", ""},           // the euro sign: refused
        {"u5", "a\xF0\x9F\x98\x80 ok", "ok", ""},      // a character past U+FFFF
        {"u6", "\xC4\x80 ok", "ok", ""},               // U+0100, just past Latin-1
        {"u7", "\xE0\xE8", "\xE0\xE8", "w:"},          // not UTF-8: as it came
        {"u8", "\xC0\xA0", "\xC0\xA0", "w:"},          // an overlong form, as it came
        {"u9", "\xED\xA0\x80", "\xED\xA0\x80", "w:"},  // a surrogate, as it came
        {"u10", "\xC3", "\xC3", "w:"},                 // cut short at the end
    };
    for (const Case& c : cases) {
        Console console(c.typed, common::ConsoleOptions{.utf8_input = true});
        common::Text<5> field;
        console.ask_word(prompt, field);
        EXPECT_EQ(field.view(), c.stored) << c.id;
        // An empty output in the table stands for one refusal followed by a second prompt, which
        // the word "ok" then answers.
        EXPECT_EQ(console.output(), std::string(c.output).empty() ? refused + prompt : c.output)
            << c.id;
    }
    // Without the option the same bytes are a word of their own length.
    Console plain("\xC3\xA0\xC3\xA0\xC3\xA0 x");
    common::Text<5> field;
    plain.ask_word("w:", field);
    EXPECT_EQ(plain.output(), "w: parola troppo lunga (massimo 4 caratteri)\nw:");
}

TEST(Console, ATypedControlCharacterIsRefusedLikeACharacterBeyondLatin1) {
    struct Case {
        const char* id;
        // This is a std::string and not a pointer because c2 has a NUL inside it, and its length
        // of 6 must reach the console.
        std::string typed;
        common::ConsoleOptions options;
        const char* stored;  // what the field holds at last
        int refusals;
    };
    const common::ConsoleOptions typed{.refuse_controls = true};
    const common::ConsoleOptions typed_utf8{.utf8_input = true, .refuse_controls = true};
    const Case cases[] = {
        {"c1", "Rosi\x1B[Ds Ross", typed, "Ross", 1},  // an arrow key inside the word
        {"c2", std::string("a\0b ok", 6), typed, "ok", 1},
        {"c3", "\x7F ok", typed, "ok", 1},                         // DEL
        {"c4", "\x01\x1F ok", typed, "ok", 1},                     // both ends of C0
        {"c5", "\x1B[A \x1B[B ok", typed, "ok", 2},                // each one alone
        {"c6", "\xE8\x80\x9F\xFF", typed, "\xE8\x80\x9F\xFF", 0},  // high bytes are letters
        {"c7", "\xC2\x9B\xC3\xA8", typed_utf8, "\x9B\xE8", 0},     // U+009B is Latin-1
        {"c8", "\xE2\x82\xAC\x1B ok", typed_utf8, "ok", 1},        // both faults: one refusal
        {"c9", "Rosi\x1B[Ds", {}, "Rosi\x1B[Ds", 0},               // piped: bytes as they are
        {"c10", "\x1B[D", common::ConsoleOptions{.utf8_input = true}, "\x1B[D", 0},
    };
    const std::string prompt = "w:";
    for (const Case& c : cases) {
        Console console(c.typed, c.options);
        // The field holds 8 characters, exactly the length of "Rosi\x1B[Ds". The refusal in c1 is
        // therefore due to the escape and not to the length, and in c9 the same bytes fit and are
        // stored.
        common::Text<9> field;
        console.ask_word(prompt, field);
        EXPECT_EQ(field.view(), c.stored) << c.id;
        std::string expected = prompt;
        // Each refusal adds its text and a fresh prompt. In c8 the word has two faults but adds
        // this just once.
        for (int i = 0; i < c.refusals; ++i) expected += test_support::texts::NOT_LATIN1 + prompt;
        EXPECT_EQ(console.output(), expected) << c.id;
    }
    // A word that two reads of a file bring in halves, the escape in the second.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string split = std::string(100'000, 'a') + "\x1B[D ok";
    ASSERT_EQ(std::fwrite(split.data(), 1, split.size(), file), split.size());
    // The console reads through the descriptor and cannot see bytes still in the stdio buffer.
    // They must be flushed first, and the position then moved back to the start.
    std::fflush(file);
    std::rewind(file);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    {
        Console console(fileno(file), nowhere, typed);
        common::Text<9> field;
        // The word would be too long even without the escape, and the output is discarded. What
        // counts is that the whole word is skipped across both reads, so that "ok" is the next one
        // and not a fragment.
        console.ask_word(prompt, field);
        EXPECT_EQ(field.view(), "ok");
    }
    close(nowhere);
    std::fclose(file);
}

TEST(Console, Utf8OutputEncodesEveryHighByte) {
    Console console("", common::ConsoleOptions{.utf8_output = true});
    // ASCII bytes stay single and each high byte becomes two: \xE0 gives \xC3 from its top two
    // bits and \xA0 from its low six.
    console.write("velocit\xE0 \xE8 \x80\xFF ok\n");
    EXPECT_EQ(console.output(), "velocit\xC3\xA0 \xC3\xA8 \xC2\x80\xC3\xBF ok\n");
}

TEST(Console, EchoWritesEachTokenConsumedAfterItsPrompt) {
    Console console("  12\n\tabc x  ", common::ConsoleOptions{.echo = true});
    common::Text<9> word;
    EXPECT_EQ(console.ask_number("n:"), 12);
    console.ask_word("w:", word);
    // x is no number, yet it was consumed and so is echoed. The blanks around tokens are not
    // echoed, and the read that meets the end of input adds nothing.
    EXPECT_EQ(console.read_number(), std::nullopt);
    EXPECT_THROW(console.read_number(), EndOfInput);
    EXPECT_EQ(console.output(), "n:12\nw:abc\nx\n");
}

TEST(Console, EchoShowsACharacterBeyondLatin1AsLatin1sStandIn) {
    // A word refused for a character Latin-1 cannot hold is echoed with '?' for it, as
    // the dialogue is Latin-1: not as its UTF-8 bytes taken for Latin-1 ("â‚¬").
    struct Case {
        const char* id;
        const char* typed;
        common::ConsoleOptions options;
        const char* echoed;  // the refused word's echo
    };
    const common::ConsoleOptions utf8{.echo = true, .utf8_output = true, .utf8_input = true};
    const common::ConsoleOptions latin1_out{.echo = true, .utf8_input = true};
    const Case cases[] = {
        {"e1",
         "\xC3\xA0\xE2\x82\xAC"
         "x ok",
         utf8, "\xC3\xA0?x"},
        {"e2",
         "\xC3\xA0\xE2\x82\xAC"
         "x ok",
         latin1_out, "\xE0?x"},
        {"e3", "\xF0\x9F\x98\x80\xE2\x82\xAC ok", latin1_out, "??"},  // past U+FFFF, two in a row
    };
    const std::string prompt = "w:";
    for (const Case& c : cases) {
        Console console(c.typed, c.options);
        common::Text<9> field;
        console.ask_word(prompt, field);
        EXPECT_EQ(field.view(), "ok") << c.id;
        // The order matters: the refused word's echo and its newline come first, then the refusal,
        // then the new prompt with the accepted word.
        EXPECT_EQ(console.output(),
                  prompt + c.echoed + "\n" + test_support::texts::NOT_LATIN1 + prompt + "ok\n")
            << c.id;
    }
    // A word two reads bring in halves, the euro sign in the second.
    std::FILE* input = std::tmpfile();
    std::FILE* output = std::tmpfile();
    ASSERT_TRUE(input != nullptr && output != nullptr);
    const std::string half(100'000, 'a');
    const std::string sent = half + "\xE2\x82\xAC ok";
    ASSERT_EQ(std::fwrite(sent.data(), 1, sent.size(), input), sent.size());
    std::fflush(input);
    std::rewind(input);
    {
        // The test calls no flush, so it relies on all output having reached the file by the time
        // this block ends and the console is destroyed.
        Console console(fileno(input), fileno(output), {.echo = true, .utf8_input = true});
        common::Text<9> field;
        console.ask_word(prompt, field);
    }
    // The 200 spare bytes leave room for the prompts and the refusal text. The string is then cut
    // to the number of bytes actually read.
    std::string written(sent.size() + 200, '\0');
    std::rewind(output);
    written.resize(std::fread(written.data(), 1, written.size(), output));
    EXPECT_EQ(written, prompt + half + "?\n" + test_support::texts::NOT_LATIN1 + prompt + "ok\n");
    std::fclose(input);
    std::fclose(output);
}

// ---- the program runner ----

struct Counter {};

// The number is a template argument, so each command is a plain function of its own that can sit
// in a constant table and shows which entry was run.
template <int N>
void record(Console& console, Counter&) {
    console.print("<%d>", N);
}

constexpr common::Command<Counter> COUNTER_COMMANDS[] = {
    {1, "one", record<1>},
    {2, "two", record<2>},
};

void start_counter(Console& console, Counter&) {
    console.write("hello");
}

TEST(Program, RunsStartUpThenTheTableUntilChoiceZero) {
    const common::Program<Counter> program{
        {"\nM:", "ERR", "BYE\n"}, start_counter, COUNTER_COMMANDS};
    // 3 and -1 are not in the table and x is no number, and all three get the same error text. The
    // 1 after the 0 must leave no trace in the output.
    Console console("1 3 -1 x 2 0 1");
    common::TestClock clock(0);
    common::run_program(console, clock, program);
    EXPECT_EQ(console.output(), "hello\nM:<1>\nM:ERR\nM:ERR\nM:ERR\nM:<2>\nM:BYE\n");
}

TEST(Program, EndOfInputEndsTheDialogueQuietlyAnywhere) {
    // Only the prompt is given, so the error and closing texts expected in e3 and e4 are the
    // defaults.
    const common::Program<Counter> program{{"\nM:"}, start_counter, COUNTER_COMMANDS};
    struct Case {
        const char* id;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"e1", "", "hello\nM:"},
        {"e2", "2", "hello\nM:<2>\nM:"},
        {"e3", "2 9", "hello\nM:<2>\nM:ERROR NUMERO ERRATO\nM:"},
        {"e4", "0", "hello\nM:END COMPUTATION\n"},
    };
    for (const Case& c : cases) {
        Console console(c.input);
        common::TestClock clock(0);
        common::run_program(console, clock, program);
        EXPECT_EQ(console.output(), c.output) << c.id;
    }
}

TEST(Program, AStateMadeFromTheClockGetsTheRunsClock) {
    // The state keeps a reference and can only be constructed from a clock, so the runner has to
    // pass its own.
    struct Stamped {
        explicit Stamped(common::Clock& c) : clock(c) {}
        common::Clock& clock;
    };
    constexpr common::Command<Stamped> commands[] = {
        {1, "stamp", [](Console& c, Stamped& s) { c.print("%lld", (long long)s.clock.now()); }},
    };
    Console console("1 1 0");
    common::TestClock clock{7, 9};
    // The null start-up step is skipped. The two commands print 7 and then 9, which shows that the
    // runner takes no reading for itself and that the state does not work on a copy made afresh.
    common::run_program(console, clock, common::Program<Stamped>{{":"}, nullptr, commands});
    EXPECT_EQ(console.output(), ":7:9:END COMPUTATION\n");
}

// ---- queue helpers ----

TEST(Queue, AppendCopyLeavesTheOriginalAndDrainTakesOnePerQueuePerPass) {
    common::OwningQueue<Item> queues[3];
    Item typed{0, nullptr};
    for (int v : {10, 11, 12}) {
        typed.value = v;
        // The returned reference is to the queued copy. Its address must differ from that of
        // typed, or changing typed.value in the next round would alter records already queued.
        EXPECT_NE(&queues[0].append_copy(typed), &typed);
    }
    typed.value = 20;
    queues[2].append_copy(typed);
    EXPECT_EQ(typed.next, nullptr);
    std::vector<std::pair<std::size_t, int>> taken;
    // The handler receives ownership, so the record is freed when the handler returns.
    common::drain_in_passes(queues, [&](std::size_t number, std::unique_ptr<Item> item) {
        taken.emplace_back(number, item->value);
        if (item->value == 10) queues[1].append_copy(Item{30, nullptr});  // joins this pass
    });
    // The first pass takes 10 from queue 0, which adds 30 to queue 1 before that queue is visited,
    // then 30 and 20. The second and third passes find only 11 and then 12.
    EXPECT_EQ(taken, (std::vector<std::pair<std::size_t, int>>{
                         {0, 10}, {1, 30}, {2, 20}, {0, 11}, {0, 12}}));
    for (auto& queue : queues) EXPECT_TRUE(queue.empty());
}

// ---- clock and time stamps ----

TEST(Clock, TestClockGivesItsReadingsInOrderAndRepeatsTheLast) {
    common::TestClock clock{10, 20};
    EXPECT_EQ(clock.now(), 10);
    EXPECT_EQ(clock.now(), 20);
    EXPECT_EQ(clock.now(), 20);
    // Setting the clock replaces the repeated last reading, and time may go backwards, here from
    // 20 to 5.
    clock.set(5);
    EXPECT_EQ(clock.now(), 5);
}

class TimeStamp : public ::testing::Test {
  protected:
    // With this zone local time equals universal time, so the literal texts hold whatever zone the
    // machine is set to.
    test_support::TimeZone zone_{"UTC0"};
};

TEST_F(TimeStamp, LayoutInUniversalTime) {
    struct Case {
        std::time_t stamp;
        const char* text;
    };
    // The layout is that of ctime, newline included, except that the day has a leading zero where
    // ctime pads with a space. -1 checks that times before 1970 are converted and not taken for an
    // error.
    const Case cases[] = {
        {0, "Thu Jan 01 00:00:00 1970\n"},
        {1000000000, "Sun Sep 09 01:46:40 2001\n"},    // leading-zero day
        {2147483647, "Tue Jan 19 03:14:07 2038\n"},    // last 32-bit second
        {2147483648LL, "Tue Jan 19 03:14:08 2038\n"},  // first second past it
        {4102444800LL, "Fri Jan 01 00:00:00 2100\n"},
        {-1, "Wed Dec 31 23:59:59 1969\n"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(common::time_stamp_text(c.stamp).c_str(), c.text) << c.stamp;
    }
}

TEST_F(TimeStamp, UsesLocalTime) {
    // The sign in a POSIX zone string counts westward, so CET-1 is one hour ahead of universal
    // time and stamp 0 reads 01:00:00.
    zone_.set("CET-1");
    EXPECT_STREQ(common::time_stamp_text(0).c_str(), "Thu Jan 01 01:00:00 1970\n");
}

// ---- tree walks ----

struct Node {
    int key;
    Node* left = nullptr;
    Node* right = nullptr;
};

void insert(Node** root, int key) {
    // The result is the address of the pointer where the key is or would hang. A null there means
    // the key is absent and the new node can be stored straight into it; otherwise the duplicate
    // is ignored. The subtraction gives the order by its sign, so keys must be close enough not to
    // overflow it.
    Node** link = common::find_link(root, [&](const Node& n) { return key - n.key; });
    if (*link == nullptr) *link = new Node{key};
}

TEST(Tree, WalksBothWaysAndFindsExistingKeys) {
    Node* root = nullptr;
    for (int key : {5, 9, 1, 5, 7, 3}) insert(&root, key);
    std::vector<int> up, down;
    common::walk_ascending(root, [&](const Node& n) { up.push_back(n.key); });
    common::walk_descending(root, [&](const Node& n) { down.push_back(n.key); });
    EXPECT_EQ(up, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(down, (std::vector<int>{9, 7, 5, 3, 1}));
    // 4 is the one key not inserted: the search goes from 5 to 1 to 3 and ends at an empty right
    // link.
    for (int key : {1, 3, 5, 7, 9, 4}) {
        const Node* found =
            common::find_node<Node>(root, [&](const Node& n) { return key - n.key; });
        EXPECT_EQ(found != nullptr, key != 4) << key;
        if (found != nullptr) {
            EXPECT_EQ(found->key, key);
        }
    }
    common::delete_tree(root);
}

TEST(Tree, AChainAMillionDeepIsWalkedAndFreedWithoutRecursion) {
    // Built directly: inserting sorted keys one by one would be quadratic.
    constexpr int DEPTH = 1000000;
    for (bool leftward : {false, true}) {
        Node* root = nullptr;
        // link is the address of the pointer to fill next, so the root and the later nodes are
        // attached in the same way.
        Node** link = &root;
        for (int i = 0; i < DEPTH; ++i) {
            *link = new Node{leftward ? DEPTH - i : i};
            link = leftward ? &(*link)->left : &(*link)->right;
        }
        long long count = 0;
        // The smallest key is 0 in the rightward chain and 1 in the leftward one, so -1 is below
        // the first key visited in both.
        int last = -1;
        bool ordered = true;
        common::walk_ascending(root, [&](const Node& n) {
            ordered = ordered && n.key > last;
            last = n.key;
            ++count;
        });
        EXPECT_TRUE(ordered);
        EXPECT_EQ(count, DEPTH);
        // Counting back down to 0 shows that this walk visits as many nodes as the ascending one
        // did.
        common::walk_descending(root, [&](const Node&) { --count; });
        EXPECT_EQ(count, 0);
        common::delete_tree(root);
    }
}

// ---- the watch's copy of the dialogue ----

// Runs one short dialogue on `console` under a watch and returns the watch's
// copy of it: a prompt before each read, and between them a text longer than
// the output buffer, which goes round it.
std::string watched_dialogue(Console& console) {
    static const std::string long_text(70000, 'L');
    common::Transcript dialogue;
    console.watch(nullptr, &dialogue);
    console.write("n:");
    EXPECT_EQ(console.read_number(), 7);
    console.print("%s|\xE8", long_text.c_str());
    Text<16> word;
    console.ask_word("w:", word);
    EXPECT_EQ(word.view(), "ABCDEFGHIJKL");
    console.write("x:");
    EXPECT_THROW(console.read_number(), EndOfInput);
    console.flush();
    return dialogue.text;
}

TEST(Console, TheWatchsDialogueReadsAsTypedOnEveryConsole) {
    // The output as the program wrote it (Latin-1), each token read in its
    // place with a newline after it: after the output that waited in the
    // buffer, whole when it came in two reads, and once when it is echoed.
    const std::string typed = "n:7\n" + std::string(70000, 'L') + "|\xE8w:ABCDEFGHIJKL\nx:";
    {
        // The first piece brings 7 and half of the word before the long text and the prompt w: are
        // written. The copy must still show the word whole and after its prompt, not where its
        // first bytes arrived.
        const std::vector<std::string> pieces = {" 7 ABCDEF", "GHIJKL", "\n", ""};
        std::size_t next = 0;
        Console console([&](std::string_view) { return pieces[next++]; });
        EXPECT_EQ(watched_dialogue(console), typed) << "tokens split between reads";
    }
    {
        Console console(" 7 ABCDEFGHIJKL\n", common::ConsoleOptions{.echo = true});
        EXPECT_EQ(watched_dialogue(console), typed) << "echoed";
        // With echo on, the program's own output already contains the tokens, so it must equal the
        // watch's copy, which must not list them twice.
        EXPECT_EQ(console.output(), typed) << "echoed";
    }
    {
        Console console(" 7 ABCDEFGHIJKL\n", common::ConsoleOptions{.utf8_output = true});
        EXPECT_EQ(watched_dialogue(console), typed) << "UTF-8 output";
        // The encoding applies to the output alone: \xE8 becomes two bytes here but stays one in
        // the copy. Without echo the word is missing between w: and x:.
        EXPECT_TRUE(console.output().ends_with("|\xC3\xA8w:x:")) << "UTF-8 output";
    }
}

}  // namespace
