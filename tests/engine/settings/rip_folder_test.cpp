/*
 * Tests the RIP-folder helpers against files under one mapped system root: reading a version
 * marker from a driver binary, making files writable, finding the drive that holds a folder,
 * replacing the driver description only with a newer local copy, copying files, and the new-job
 * log banner. Each test starts the log and creates c:\RIP\OutputDrivers, and many checks read the
 * log for the lines the helpers write.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "engine/settings/log.h"
#include "engine/settings/rip_folder.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

// The RIP lives in c:\RIP, i.e. <system root>/RIP.
class RipFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    platform::EnsureDir(platform::MapPath("c:\\RIP\\OutputDrivers"));
  }
  static void Write(const std::string& designPath, const std::string& text) {
    testenv::WriteFile(platform::MapPath(designPath), text);
  }
  static std::string Log() { return testenv::ReadFile(LogFilePath()); }
};

// Each case gives the file text and the expected version number, then the characters after '.',
// '#' and '@'; 'P' and 'N' are what rip and dev hold when the text gives none.
struct DriverCase {
  const char* name;
  std::string content;
  int version;
  char ext, rip, dev;
};
class DriverVersion : public RipFolder, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverVersion, ReadsTheMarker) {
  const DriverCase& c = GetParam();
  Write("c:\\RIP\\drv.dll", c.content);
  int v = -1;
  char ext = '?', rip = '?', dev = '?';
  ASSERT_EQ(ReadDriverVersion("c:\\RIP\\drv.dll", &v, &ext, &rip, &dev), 1);
  EXPECT_EQ(v, c.version);
  EXPECT_EQ(ext, c.ext);
  EXPECT_EQ(rip, c.rip);
  EXPECT_EQ(dev, c.dev);
}

// Full puts a NUL before the marker, so the search runs over binary bytes; LineEnd stops at the
// line end and ignores the later '#'; RestartedMatch has a partial marker just before the real
// one; NoMarker still returns 1, with version 0; EndOfFile reads the dev letter with no closing
// '*'.
INSTANTIATE_TEST_SUITE_P(
    Markers, DriverVersion,
    ::testing::Values(
        DriverCase{"Full", std::string("xx\0yyOmbreviaPrinterDLLVersion:215.b#M@K*tail", 45), 215, 'b', 'M', 'K'},
        DriverCase{"LineEnd", "OmbreviaPrinterDLLVersion:7.c\r\n#Z", 7, 'c', 'P', 'N'},
        DriverCase{"RestartedMatch", "OmbrOmbreviaPrinterDLLVersion:12.a*", 12, 'a', 'P', 'N'},
        DriverCase{"NoMarker", "nothing here", 0, 0, 'P', 'N'},
        DriverCase{"EndOfFile", "OmbreviaPrinterDLLVersion:3.d@Q", 3, 'd', 'P', 'Q'}),
    [](const auto& info) { return info.param.name; });

TEST_F(RipFolder, MissingFilesAreReported) {
  int v;
  char e, r, d;
  // A missing file gives -1 from each helper and leaves a line naming it in the log.
  EXPECT_EQ(ReadDriverVersion("c:\\RIP\\none.dll", &v, &e, &r, &d), -1);
  EXPECT_NE(Log().find("Open c:\\RIP\\none.dll fail\n"), std::string::npos);
  EXPECT_EQ(ReadResVersion("c:\\RIP\\none.xml", &v, &e), -1);
  EXPECT_EQ(MakeFileWritable("c:\\RIP\\none.xml"), -1);
  EXPECT_NE(Log().find("file:c:\\RIP\\none.xml\nNot exist\n"), std::string::npos);
}

TEST_F(RipFolder, ReadOnlyFileIsMadeWritable) {
  Write("c:\\RIP\\ro.txt", "x");
  ::chmod(platform::MapPath("c:\\RIP\\ro.txt").c_str(), 0444);
  EXPECT_EQ(MakeFileWritable("c:\\RIP\\ro.txt"), 1);
  struct stat st {};
  ::stat(platform::MapPath("c:\\RIP\\ro.txt").c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(RipFolder, DriveIsTheFirstLetterWithAPlainFolder) {
  std::string path = "q:\\RIP";
  // Every drive letter maps to the same root, so the search stops at 'a' and rewrites the path's
  // letter; if no letter holds the folder, it returns 0 and leaves the path unchanged.
  EXPECT_EQ(FindRipDrive(&path), 1);
  EXPECT_EQ(path, "a:\\RIP") << "every drive maps to the one system root";
  std::string missing = "q:\\NoSuchRip";
  EXPECT_EQ(FindRipDrive(&missing), 0);
  EXPECT_EQ(missing, "q:\\NoSuchRip");
}

TEST_F(RipFolder, DriverFileVersionThroughTheTemplate) {
  Write("c:\\RIP\\drv.dll", "OmbreviaPrinterDLLVersion:31.e#R@D*");
  std::string full;
  int v = 0;
  char e = 0, r = 0, d = 0;
  // The folder's drive is resolved first and the file name appended to it; -1 means the folder was
  // not found, and -2 means the file was not found.
  EXPECT_EQ(GetDriverFileVersion("x:\\RIP", "\\drv.dll", &full, &v, &e, &r, &d), 1);
  EXPECT_EQ(full, "a:\\RIP\\drv.dll");
  EXPECT_EQ(v, 31);
  EXPECT_NE(Log().find("Dll file version:31 extversion:e rip:R dev:D\n"), std::string::npos);
  EXPECT_EQ(GetDriverFileVersion("x:\\NoRip", "\\drv.dll", &full, &v, &e, &r, &d), -1);
  EXPECT_EQ(GetDriverFileVersion("x:\\RIP", "\\gone.dll", &full, &v, &e, &r, &d), -2);
}

struct ResCase {
  const char* name;
  const char* local;  // nullptr: no local file
  const char* rip;
  int result;
};
class DescriptionUpdate : public RipFolder, public ::testing::WithParamInterface<ResCase> {};

TEST_P(DescriptionUpdate, CopiesOnlyANewerLocalFile) {
  const ResCase& c = GetParam();
  // The local copy is written under a relative name, not a mapped path. Version numbers are
  // compared first, and the character after '.' breaks a tie; -4 means there is no local file.
  if (c.local) testenv::WriteFile("AmOmbreviaDes.xml", c.local);
  Write("c:\\RIP\\OutputDrivers\\AmOmbreviaDes.xml", c.rip);
  EXPECT_EQ(UpdateRipDriverDescription("c:\\RIP"), c.result);
  const std::string now = testenv::ReadFile(platform::MapPath("c:\\RIP\\OutputDrivers\\AmOmbreviaDes.xml"));
  EXPECT_EQ(now, c.result == 1 ? std::string(c.local) : std::string(c.rip));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DescriptionUpdate,
    ::testing::Values(ResCase{"HigherVersion", "<d version=\"12.a\"/>", "<d version=\"11.z\"/>", 1},
                      ResCase{"SameVersionHigherExt", "<d version=\"12.c?\"/>", "<d version=\"12.b\"/>", 1},
                      ResCase{"SameVersionSameExt", "<d version=\"12.b\"/>", "<d version=\"12.b\"/>", 0},
                      ResCase{"Older", "<d version=\"9.z\"/>", "<d version=\"10.a\"/>", 0},
                      ResCase{"NoLocalFile", nullptr, "<d version=\"10.a\"/>", -4}),
    [](const auto& info) { return info.param.name; });

TEST_F(RipFolder, CopyResultsForMissingSourceAndDestinationFolder) {
  // A missing source gives -6 without creating the destination, a missing destination folder gives
  // -5 and a log line, and a successful copy is byte for byte.
  EXPECT_EQ(CopyFileBytes("c:\\RIP\\nothing", "c:\\RIP\\copy"), -6);
  EXPECT_FALSE(platform::FileExists(platform::MapPath("c:\\RIP\\copy")));
  Write("c:\\RIP\\src", "abc");
  EXPECT_EQ(CopyFileBytes("c:\\RIP\\src", "c:\\NoFolder\\copy"), -5);
  EXPECT_NE(Log().find("open:c:\\NoFolder\\copy fail\n"), std::string::npos);
  EXPECT_EQ(CopyFileBytes("c:\\RIP\\src", "c:\\RIP\\copy"), 1);
  EXPECT_EQ(testenv::ReadFile(platform::MapPath("c:\\RIP\\copy")), "abc");
}

TEST_F(RipFolder, ExtensionLibraryIsAbsentSoTheBannerTakesItsNotFoundPath) {
  std::string folder, error;
  EXPECT_FALSE(loadRipInstallPath(&folder, &error));
  EXPECT_EQ(folder, "NULL");
  EXPECT_EQ(error, "DLL mtexst.dll Load fail\n");
  gDriverMode = 0xFF;
  logNewJobBanner();
  EXPECT_EQ(gDriverMode, 0xFA) << "bits 2 and 0 cleared";
  const std::string log = Log();
  EXPECT_NE(log.find("NewJob * "), std::string::npos);
  EXPECT_NE(log.find("Dll time??DLL mtexst.dll Load fail\n"), std::string::npos);
  EXPECT_EQ(log.find("driver mode: "), std::string::npos);
  EXPECT_NE(log.find("slefpass:SLFE_PASS_PROCESS\ndebugmode: ! DLL_FOR_MAIN_TOP\n: MINI_STEP_ADJUST_DEBUG\n"
                     ": AUTO_MARGE_PRINT_ENABLE\ndriver mode(setup): 0XFA\n"),
            std::string::npos)
      << log;
  // gDriverMode is a shared global, so it is set back for later tests.
  gDriverMode = 0;
}

}  // namespace
