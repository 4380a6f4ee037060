// The event writer: compact, ordered members, "%d" integers, "%.15f"
// doubles with a decimal point under any locale, escapes, and a repeated
// key refused in any letter case.
#include <gtest/gtest.h>

#include <climits>

#include "tests/ui/pages/event/decimal_comma.h"
#include "ui/pages/ui_event.h"

namespace {

// The comma locale is set before anything is written, so a writer that formatted doubles through
// the process locale would print "2,500000000000000" and fail. The writer with no members prints
// only the braces.
TEST(EventWriter, PrintsMembersInOrderCompactly) {
  UseDecimalCommaLocale();
  UiEventWriter event;
  EXPECT_TRUE(event.addString("cmd", "cmd_print_cfg_item_changed"));
  EXPECT_TRUE(event.addInt("type", 15));
  EXPECT_TRUE(event.addDouble("index", 2.5));
  EXPECT_TRUE(event.addInt("value", -7));
  EXPECT_EQ(event.print(), R"({"cmd":"cmd_print_cfg_item_changed","type":15,"index":2.500000000000000,"value":-7})");
  EXPECT_EQ(UiEventWriter().print(), "{}");
}

TEST(EventWriter, WritesNumbersAsPrintfInTheCLocale) {
  UseDecimalCommaLocale();
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.0, "0.000000000000000"},
      {2.5, "2.500000000000000"},
      {3.0, "3.000000000000000"},
      {-1.5, "-1.500000000000000"},
      {98.7, "98.700000000000003"},
      {101.6, "101.599999999999994"},
      {1e-16, "0.000000000000000"},
      {123456789.125, "123456789.125000000000000"},
  };
  for (const auto& d : doubles) EXPECT_EQ(FormatEventDouble(d.value), d.text) << d.text;

  UiEventWriter ints;
  ints.addInt("a", 0);
  // The int extremes print exactly, with the sign kept on INT_MIN.
  ints.addInt("b", INT_MIN);
  ints.addInt("c", INT_MAX);
  EXPECT_EQ(ints.print(), R"({"a":0,"b":-2147483648,"c":2147483647})");
}

TEST(EventWriter, EscapesStrings) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"/\x7f\xc3\xa4", "\"/\x7f\xc3\xa4\""},
  };
  // The NUL case is built with an explicit length so the std::string keeps its embedded zero byte.
  for (const auto& c : cases) EXPECT_EQ(QuoteJsonString(c.in), c.out) << c.out;
  UiEventWriter event;
  // Keys are escaped the same way as values.
  event.addString("k\"", "v\n");
  EXPECT_EQ(event.print(), R"({"k\"":"v\n"})");
}

// Keys are compared without regard to letter case. A refused add returns false and leaves the
// output unchanged.
TEST(EventWriter, RefusesAKeyItHoldsInAnyCase) {
  UiEventWriter event;
  EXPECT_TRUE(event.addString("cmd", "cmd_car_move"));
  EXPECT_TRUE(event.error().empty());
  // The first refusal sets the error text. Before any refusal the error is empty.
  EXPECT_FALSE(event.addInt("CMD", 1));
  EXPECT_EQ(event.error(), "key exists!");
  EXPECT_FALSE(event.addDouble("Cmd", 1.0));
  EXPECT_FALSE(event.addString("cmd", "x"));
  EXPECT_TRUE(event.addInt("type", 2));
  EXPECT_FALSE(event.addInt("TYPE", 3));
  EXPECT_EQ(event.print(), R"({"cmd":"cmd_car_move","type":2})");
}

}  // namespace
