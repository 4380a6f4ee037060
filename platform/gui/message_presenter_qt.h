// The desktop program's presenter for the engine's message boxes: a box
// with OK on the GUI thread; a calling worker waits until it is closed.
// Create on the GUI thread after the QApplication; it installs itself and
// uninstalls itself when destroyed (a worker still waiting is released).
#pragma once
#include <QObject>
#include <memory>
#include <string>

namespace platform {

class QtMessagePresenter final : public QObject {
  Q_OBJECT
 public:
  explicit QtMessagePresenter(QObject* parent = nullptr);
  ~QtMessagePresenter() override;
  QtMessagePresenter(const QtMessagePresenter&) = delete;
  QtMessagePresenter& operator=(const QtMessagePresenter&) = delete;

  // Shows the box modally on the GUI thread (this object's thread).
  static void ShowBox(const std::string& text, const std::string& caption);

  struct Target;

 protected:
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<Target> target_;
};

// The engine's texts through the program's translation (context "Engine"),
// so they follow the language the operator chose as the windows do. It
// installs itself and uninstalls itself when destroyed.
class QtTextLookup final {
 public:
  static constexpr const char* kContext = "Engine";
  QtTextLookup();
  ~QtTextLookup();
  QtTextLookup(const QtTextLookup&) = delete;
  QtTextLookup& operator=(const QtTextLookup&) = delete;
};

}  // namespace platform
