/*
 * Checks how a bound variable stores text and numbers in the caller's own buffers. Each text type
 * follows its own layout: padded text, a C string with a terminator, or a string with a leading
 * length byte. Numbers can be read and written as decimal text, and an unbound variable takes
 * nothing and reads empty.
 */
#include "platform/bound_variable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

TEST(BoundVariable, TextTypesStoreAndReadByTheirRules) {
    char padded[6];
    char cstring[6];
    char pstring[6];
    // Filling with 'x' makes any byte the variable leaves unwritten show up in the later two-byte
    // check.
    std::memset(padded, 'x', sizeof padded);
    struct Row {
        const char* name;
        BoundVariable variable;
        std::string stored;   // bytes after setText("h\xC3\xA9llo")
        std::string readBack; // text()
    };
    const std::string value = "h\xC3\xA9llo"; // 6 bytes, 5 characters
    // The value fills all 6 bytes of the padded buffer. The C string keeps a byte for its
    // terminator, so the final 'o' is cut. The Pascal-style string gives its first byte to the
    // length (5), so it is cut the same way.
    std::vector<Row> rows = {
        {"padded 18", BoundVariable::padded(padded, 6), value, value},
        {"cstring 19", BoundVariable::cstring(cstring, 6), std::string("h\xC3\xA9ll\0", 6), "h\xC3\xA9ll"},
        {"pstring 20", BoundVariable::pstring(pstring, 6), std::string("\x05h\xC3\xA9ll", 6), "h\xC3\xA9ll"},
    };
    for (Row& row : rows) {
        row.variable.setText(value);
        const char* bytes = static_cast<const char*>(row.variable.address());
        EXPECT_EQ(std::string(bytes, 6), row.stored) << row.name;
        EXPECT_EQ(row.variable.text(), row.readBack) << row.name;
    }
    EXPECT_EQ(rows[0].variable.typeCode(), 18);
    EXPECT_EQ(rows[1].variable.typeCode(), 19);
    EXPECT_EQ(rows[2].variable.typeCode(), 20);

    // A cut that would split the two-byte character leaves it out whole.
    BoundVariable small = BoundVariable::padded(padded, 2);
    // Only one byte is left after 'h', and the two-byte character needs two, so it is dropped and
    // the gap is padded with a space.
    small.setText("h\xC3\xA9");
    EXPECT_EQ(std::string(padded, 2), "h ");
    BoundVariable smallC = BoundVariable::cstring(cstring, 3);
    // Three bytes hold at most two text bytes plus the terminator, so the character is dropped and
    // the bytes after 'h' are zeroed.
    smallC.setText("h\xC3\xA9");
    EXPECT_EQ(std::string(cstring, 3), std::string("h\0\0", 3));
}

TEST(BoundVariable, NumbersReadAndWriteAsTextToo) {
    std::uint8_t byte = 0;
    std::int32_t number = 0;
    BoundVariable b = BoundVariable::byte(byte);
    BoundVariable n = BoundVariable::longInt(number);
    b.setText("7");
    n.setText("-123456");
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(n.text(), "-123456");
    // 300 is 256 + 44, so keeping the low eight bits leaves 44.
    b.setInteger(300); // a byte keeps its low eight bits
    EXPECT_EQ(b.integer(), 44);
    // Text that is not a number stores 0.
    n.setText("abc");
    EXPECT_EQ(number, 0);

    char text[8];
    BoundVariable t = BoundVariable::padded(text, 8);
    t.setInteger(42);
    EXPECT_EQ(t.text(), "42");
    EXPECT_EQ(t.integer(), 42);

    BoundVariable none;
    none.setText("x"); // an unbound variable takes nothing and reads empty
    EXPECT_EQ(none.text(), "");
    EXPECT_FALSE(none.isBound());
}
