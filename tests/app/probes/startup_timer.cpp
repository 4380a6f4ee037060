// Times the program's start: from the moment the process is started to the
// main window's first expose, and the CPU the process has used by then.
//
//   lumora_startup_timer [RUNS] [PICTURES] [DEMO_SETUP]
//
// Starts itself as the program (the program's own start-up and main
// window) twice in each of RUNS (default 5) fresh folders (system root and
// working folder): the first start writes the files the program keeps, the
// later one finds them. The language is stored beforehand (English, so no
// language dialog) and the print-data port is one of 127.92.0.1:27250-27299
// that is free. PICTURES (resources/install: Logo.png, APPIcon.ico, About/)
// is copied into the working folder when given; with DEMO_SETUP (the path
// of lumora_demo_setup) each folder also gets the two sample jobs in the
// print list, as scripts/run --demo has it. Each start ends itself once the
// window has been exposed and painted. Needs a display (xvfb-run -a).
// Prints one line per start and the medians; exit status 0 when every
// start showed its window, 1 otherwise.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "ui/cleaning/cleanheadoptiondlg.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/main_dialog.h"

namespace {

constexpr const char* kStartEnv = "LUMORA_TIMER_START_NS";
constexpr const char* kReportEnv = "LUMORA_TIMER_REPORT";
// A window that has not shown by then counts as a failed run.
constexpr int kGiveUpMs = 60000;

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double CpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// The GUI thread's time on a CPU and waiting for one, from the scheduler's
// own count (ms); the rest of the wall time the thread was blocked.
void ThreadSched(double& runMs, double& queuedMs) {
  unsigned long long run = 0, queued = 0;
  if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
    if (std::fscanf(f, "%llu %llu", &run, &queued) != 2) run = queued = 0;
    std::fclose(f);
  }
  runMs = run / 1e6;
  queuedMs = queued / 1e6;
}

// One line to the parent's report file (the program's own output goes to
// standard output).
void Report(const char* format, double ms, double cpuMs) {
  if (FILE* f = std::fopen(std::getenv(kReportEnv), "a")) {
    double runMs = 0, queuedMs = 0;
    ThreadSched(runMs, queuedMs);
    std::fprintf(f, format, ms, cpuMs, runMs, queuedMs);
    std::fclose(f);
  }
}

// Reports the first expose of the window and, once the event loop has
// painted it, ends the run.
class ExposeWatch final : public QObject {
 public:
  ExposeWatch(long long start, QApplication& app) : start_(start), app_(app) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window && window->isExposed()) {
        done_ = true;
        Report("exposed_ms=%.1f cpu_ms=%.1f gui_run_ms=%.1f gui_queued_ms=%.1f\n", (NowNs() - start_) / 1e6, CpuMs());
        QTimer::singleShot(0, &app_, [this] {
          Report("painted_ms=%.1f cpu_ms=%.1f gui_run_ms=%.1f gui_queued_ms=%.1f\n", (NowNs() - start_) / 1e6, CpuMs());
          app_.exit(0);
        });
      }
    }
    return false;
  }

 private:
  long long start_;
  QApplication& app_;
  bool done_ = false;
};

// The program itself, as app/main.cpp starts it, ended by the watch.
int RunProgram(int argc, char** argv, long long start) {
  InstallCleanHeadChooser();
  StartupHooks hooks;
  hooks.mainWindow = [] { return std::make_unique<MainDlg>(); };
  hooks.afterEventLoop = &MainDialog::destroyInstance;
  hooks.teardown = StopConnectThreads;
  hooks.eventLoop = [start](QApplication& app, QWidget& window) {
    ExposeWatch watch(start, app);
    // The window may already have its native window (shown early on a
    // small screen) or gets it from show().
    if (window.windowHandle()) window.windowHandle()->installEventFilter(&watch);
    app.installEventFilter(&watch);
    QTimer::singleShot(kGiveUpMs, &app, [&app] { app.exit(3); });
    const int result = app.exec();
    app.removeEventFilter(&watch);
    return result;
  };
  return LumoraMain(argc, argv, hooks);
}

struct Run {
  double exposedMs = -1, exposedCpuMs = -1, paintedMs = -1, paintedCpuMs = -1, totalCpuMs = -1;
  // The GUI thread at the expose: on a CPU, waiting for one.
  double guiRunMs = -1, guiQueuedMs = -1;
  double BlockedMs() const { return exposedMs - guiRunMs - guiQueuedMs; }
};

// Starts the program once in `dir` (system root; working folder dir/work).
Run Launch(const std::string& self, const std::filesystem::path& dir, const char* what, int index) {
  namespace fs = std::filesystem;
  Run run;
  const fs::path work = dir / "work";
  const fs::path outPath = dir / "program.out";
  const fs::path reportPath = dir / "timer.report";
  fs::remove(reportPath);

  const long long start = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    if (chdir(work.c_str()) != 0) _exit(126);
    setenv("LUMORA_SYSTEM_ROOT", dir.c_str(), 1);
    setenv(kStartEnv, std::to_string(start).c_str(), 1);
    setenv(kReportEnv, reportPath.c_str(), 1);
    execl(self.c_str(), self.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  run.totalCpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                   (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
  std::ifstream in(reportPath);
  std::string line;
  while (std::getline(in, line)) {
    std::sscanf(line.c_str(), "exposed_ms=%lf cpu_ms=%lf gui_run_ms=%lf gui_queued_ms=%lf", &run.exposedMs,
                &run.exposedCpuMs, &run.guiRunMs, &run.guiQueuedMs);
    double unused = 0;
    std::sscanf(line.c_str(), "painted_ms=%lf cpu_ms=%lf gui_run_ms=%lf gui_queued_ms=%lf", &run.paintedMs,
                &run.paintedCpuMs, &unused, &unused);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.exposedMs = -1;
  std::printf(
      "run %d, %s: exposed %.0f ms (cpu %.0f ms; GUI thread on a cpu %.0f ms, waiting for one %.0f ms, "
      "blocked %.0f ms), painted %.0f ms (cpu %.0f ms), whole run cpu %.0f ms\n",
      index, what, run.exposedMs, run.exposedCpuMs, run.guiRunMs, run.guiQueuedMs, run.BlockedMs(), run.paintedMs,
      run.paintedCpuMs, run.totalCpuMs);
  return run;
}

// The print-data port start-up test-binds: one of 127.92.0.1:27250-27299
// that is free now, so a port held elsewhere (a box that waits for an
// answer) never stops the run. 0 when none is.
int FreePrintDataPort() {
  for (int port = 27250; port <= 27299; ++port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.92.0.1", &a.sin_addr);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const bool free = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (free) return port;
  }
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

struct Series {
  std::vector<Run> runs;
  void Print(const char* what) const {
    auto median = [this](double Run::*field) {
      std::vector<double> v;
      for (const Run& r : runs) v.push_back(r.*field);
      return Median(v);
    };
    std::vector<double> blocked;
    for (const Run& r : runs) blocked.push_back(r.BlockedMs());
    std::printf("median of %zu, %s: exposed %.0f ms (cpu %.0f ms, GUI thread blocked %.0f ms), painted %.0f ms "
                "(cpu %.0f ms)\n",
                runs.size(), what, median(&Run::exposedMs), median(&Run::exposedCpuMs), Median(blocked),
                median(&Run::paintedMs), median(&Run::paintedCpuMs));
  }
};

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (const char* start = std::getenv(kStartEnv)) return RunProgram(argc, argv, std::atoll(start));

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string pictures = argc > 2 ? argv[2] : "";
  const std::string demoSetup = argc > 3 ? argv[3] : "";
  const std::string self = fs::canonical("/proc/self/exe").string();
  // The first start in a folder writes the files the program keeps there;
  // a later start finds them.
  Series first, later;
  bool ok = true;
  for (int i = 1; i <= runs; ++i) {
    char tmpl[] = "/tmp/lumora-startup.XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path dir(tmpl);
    fs::create_directories(dir / "work");
    std::ofstream(dir / "work" / "language.ini") << "[Config]\nLanguage=1\n";
    // Only the print-data address is given; start-up completes the file
    // with its defaults, as it does for a file without them.
    const int port = FreePrintDataPort();
    if (port == 0) return 1;
    std::ofstream(dir / "work" / "LumoraSetting.json")
        << "{\"ipconfig\": {\"IP\": \"127.92.0.1\", \"Port\": " << port << "}}";
    if (!pictures.empty())
      fs::copy(pictures, dir / "work", fs::copy_options::recursive | fs::copy_options::skip_existing);
    if (!demoSetup.empty()) {
      const std::string command =
          demoSetup + " " + dir.string() + " " + (dir / "work").string() + " 127.92.0.25 >/dev/null";
      if (std::system(command.c_str()) != 0) return 1;
    }
    first.runs.push_back(Launch(self, dir, "first start", i));
    later.runs.push_back(Launch(self, dir, "later start", i));
    for (const Run& r : {first.runs.back(), later.runs.back()})
      if (r.exposedMs < 0) ok = false;
    std::error_code ec;
    if (!std::getenv("LUMORA_TIMER_KEEP")) fs::remove_all(dir, ec);
  }
  first.Print("first start");
  later.Print("later start");
  return ok ? 0 : 1;
}
