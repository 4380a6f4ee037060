// An IPv4 address editor: four numeric fields in one line-edit frame with
// dots drawn between them. The dot, arrow and Backspace keys and a full
// field move the focus between the fields.
#pragma once
#include <QLineEdit>
#include <QString>

// Exactly four numbers 0-255 (one to three digits, leading zeros allowed)
// separated by single dots, nothing else.
bool IsDottedIPv4(const QString& text);

class QIPLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit QIPLineEdit(QWidget* parent = nullptr);
  ~QIPLineEdit() override;

  // Takes only a complete dotted address; anything else changes nothing.
  void setText(const QString& address);
  // The four fields joined with dots, unchecked.
  QString text() const;
  static bool isIpAddress(const QString& address);
  int indexOfField(QLineEdit* field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLineEdit* m_lineEdit[4];
};
