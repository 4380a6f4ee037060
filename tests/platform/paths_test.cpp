/*
 * Checks how design paths map onto this system: drive paths like "c:\Prnlog\x" land under the
 * system root, and other paths stay relative with forward slashes. Also checks that SystemRoot
 * falls back to XDG_DATA_HOME, then HOME, that EnsureDir builds nested folders but refuses an
 * existing file, and that MakeWritableOrDelete restores the write bit without touching content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_attr.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

struct PathCase {
  const char* design;
  const char* expectedSuffix;  // appended to the system root, or "" for relative
  const char* relative;
};

class MapPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(MapPathTest, MapsDriveAndSeparators) {
  const PathCase& c = GetParam();
  const std::string mapped = platform::MapPath(c.design);
  // A non-null relative selects the relative case, where expectedSuffix is null.
  if (c.relative) {
    EXPECT_EQ(mapped, c.relative);
  } else {
    // For "c:\Prnlog\lumora.log" this is TempDir() + "/Prnlog/lumora.log", since the tests run
    // with the temp folder as system root.
    EXPECT_EQ(mapped, testenv::TempDir() + c.expectedSuffix);
  }
}

// Drive letters map in either case, and even without a separator ("c:Prnlog"). "1:\x" is no drive,
// so only its backslash turns, giving "1:/x".
INSTANTIATE_TEST_SUITE_P(
    Paths, MapPathTest,
    ::testing::Values(PathCase{"c:\\Prnlog\\lumora.log", "/Prnlog/lumora.log", nullptr},
                      PathCase{"C:\\Prnlog\\printcfg.cfg", "/Prnlog/printcfg.cfg", nullptr},
                      PathCase{"c:/Prnlog/x", "/Prnlog/x", nullptr},
                      PathCase{"c:Prnlog", "/Prnlog", nullptr},
                      PathCase{".\\tmp.prt", nullptr, "./tmp.prt"},
                      PathCase{"./LumoraSetting.json", nullptr, "./LumoraSetting.json"},
                      PathCase{"PrinterSocketDLL\\x64\\PrinterSocket.dll", nullptr,
                               "PrinterSocketDLL/x64/PrinterSocket.dll"},
                      PathCase{"1:\\x", nullptr, "1:/x"}));

TEST(SystemRootTest, FallsBackToXdgThenHome) {
  const std::string saved = testenv::TempDir();
  ::unsetenv("LUMORA_SYSTEM_ROOT");
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(platform::SystemRoot(), "/xdg/lumora");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/op", 1);
  EXPECT_EQ(platform::SystemRoot(), "/home/op/.local/share/lumora");
  ::setenv("LUMORA_SYSTEM_ROOT", saved.c_str(), 1);
}

TEST(EnsureDirTest, CreatesNestedFolders) {
  const std::string dir = platform::MapPath("c:\\Prnlog\\a\\b");
  EXPECT_TRUE(platform::EnsureDir(dir));
  // A folder that already exists still counts as success.
  EXPECT_TRUE(platform::EnsureDir(dir));  // again: already there
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  testenv::WriteFile(testenv::TempDir() + "/file", "x");
  // A path naming an existing file is not a folder, so this fails.
  EXPECT_FALSE(platform::EnsureDir(testenv::TempDir() + "/file"));
}

TEST(FileAttrTest, ReadOnlyFileIsMadeWritable) {
  const std::string path = testenv::TempDir() + "/ro.cfg";
  testenv::WriteFile(path, "data");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(platform::MakeWritableOrDelete(path), platform::WritableResult::Writable);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  // Being made writable keeps the file and its bytes.
  EXPECT_EQ(testenv::ReadFile(path), "data");
}

TEST(FileAttrTest, MissingFileIsAbsent) {
  EXPECT_EQ(platform::MakeWritableOrDelete(testenv::TempDir() + "/none"),
            platform::WritableResult::Absent);
}

}  // namespace
