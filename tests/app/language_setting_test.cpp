/*
 * Checks that GetLanguageSetting reads Language from the [Config] section of language.ini. It
 * returns 0, 1 or 2 as stored, and 3 when the file, the section or the key is missing, or when the
 * value is outside 0–2. SetLanguageSetting writes whatever value it gets, unchanged, as CRLF text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/language_setting.h"
#include "tests/support/test_env.h"

namespace {

struct Stored {
  const char* file;  // nullptr: no file
  int read;
};

class LanguageFile : public ::testing::TestWithParam<Stored> {};

TEST_P(LanguageFile, ReadsZeroToTwoAndEverythingElseAsUnset) {
  // A null file skips the write, so the case expecting 3 covers reading when no language.ini has
  // been written.
  if (GetParam().file) testenv::WriteFile("language.ini", GetParam().file);
  EXPECT_EQ(GetLanguageSetting(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFile,
                         ::testing::Values(Stored{nullptr, 3}, Stored{"[Config]\r\nLanguage=0\r\n", 0},
                                           Stored{"[Config]\r\nLanguage=1\r\n", 1},
                                           Stored{"[Config]\r\nLanguage=2\r\n", 2},
                                           Stored{"[Config]\r\nLanguage=5\r\n", 3},
                                           Stored{"[Config]\r\nOther=1\r\n", 3},
                                           Stored{"[Other]\r\nLanguage=1\r\n", 3}));

TEST(LanguageSetting, StoresTheValueAsItIs) {
  SetLanguageSetting(7);
  EXPECT_EQ(testenv::ReadFile("language.ini"), "[Config]\r\nLanguage=7\r\n");
  // The 7 is stored as given, but reading maps it to 3, the same as a stored 5 in the parameter
  // cases.
  EXPECT_EQ(GetLanguageSetting(), 3);
  SetLanguageSetting(1);
  EXPECT_EQ(testenv::ReadFile("language.ini"), "[Config]\r\nLanguage=1\r\n");
  EXPECT_EQ(GetLanguageSetting(), 1);
}

}  // namespace
