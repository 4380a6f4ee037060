// A folder on a small file system of its own that is full: a 64 KiB tmpfs
// the test mounts, fills and unmounts again by its own path (in the
// destructor, so also when the test fails). Mounting needs root (tests run
// as root here and in CI); elsewhere the test skips with the reason:
//
//   testenv::FullFolder full(testenv::TempDir() + "/full");
//   if (!full.mounted()) GTEST_SKIP() << full.skipReason();
//   ... put the files the test needs in place, then full.Fill() ...
#pragma once
#include <cstddef>
#include <string>

namespace testenv {

class FullFolder final {
 public:
  explicit FullFolder(std::string path);
  ~FullFolder();
  FullFolder(const FullFolder&) = delete;
  FullFolder& operator=(const FullFolder&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& skipReason() const { return reason_; }
  const std::string& path() const { return path_; }

  // Takes every free byte with a filler file (".filler"), then gives
  // `leaveBytes` back (whole pages: a tmpfs counts pages); true when the
  // file system was full.
  bool Fill(size_t leaveBytes = 0);
  // Frees the filler again.
  void Unfill();

 private:
  std::string path_;
  std::string reason_;
  bool mounted_ = false;
};

}  // namespace testenv
