/*
 * Reports each file's first write failure once per process. Paths are made absolute and
 * normalised, then recorded in a set under a mutex. The first failure for a path goes to the
 * installed presenter, or to standard error if none is installed.
 */
#include "platform/write_notice.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <unistd.h>

namespace platform {
namespace {
std::mutex g_noticeMutex;
WriteNoticeFn g_noticePresenter;
std::set<std::string> g_toldFiles;  // files whose failure the operator has heard of
}  // namespace

std::string AbsoluteFilePath(const std::string& file) {
  std::string path = file;
  if (path.empty() || path.front() != '/') {
    char cwd[4096];
    const std::string base = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    path = base + "/" + path;
  }
  std::string out;
  out.reserve(path.size());
  size_t at = 0;
  while (at < path.size()) {
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string segment = path.substr(at, end - at);
    // Empty segments and "." are dropped, but ".." is kept: "a/./b//.." under /w gives
    // "/w/a/b/..".
    if (!segment.empty() && segment != ".") out += "/" + segment;
    at = end + 1;
  }
  return out.empty() ? "/" : out;
}

bool TellWriteFailure(const std::string& file, const std::string& text) {
  WriteNoticeFn presenter;
  {
    std::lock_guard<std::mutex> guard(g_noticeMutex);
    // A path already told returns false with no output. The presenter is copied so it runs after
    // the lock is released, and it may call back in without deadlocking on this mutex.
    if (!g_toldFiles.insert(AbsoluteFilePath(file)).second) return false;
    presenter = g_noticePresenter;
  }
  if (presenter)
    presenter(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
  return true;
}

void SetWriteNoticePresenter(WriteNoticeFn presenter) {
  std::lock_guard<std::mutex> guard(g_noticeMutex);
  g_noticePresenter = std::move(presenter);
}

}  // namespace platform
