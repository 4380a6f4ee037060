/*
 * A four-field IPv4 editor built inside one read-only line edit: four frameless three-character
 * fields sit in a row, their key presses pass through eventFilter, which finds a field's place
 * with indexOfField and moves focus between them, and paintEvent draws the three dots in the gaps
 * the layout leaves.
 */
#include "app/ip_line_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>

bool IsDottedIPv4(const QString& text) {
  // Built once on first call; exactMatch needs the whole text to match, so surrounding blanks or a
  // fifth number fail.
  static const QRegExp pattern(
      "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
      "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b");
  return pattern.exactMatch(text);
}

QIPLineEdit::QIPLineEdit(QWidget* parent) : QLineEdit(parent) {
  const QRegExp field("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})");
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(10);
  layout->setContentsMargins(2, 2, 2, 2);
  for (QLineEdit*& edit : m_lineEdit) {
    edit = new QLineEdit(this);
    edit->setFrame(false);
    edit->setMaxLength(3);
    edit->setAlignment(Qt::AlignCenter);
    // Each field's keys reach eventFilter before the field itself handles them.
    edit->installEventFilter(this);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setValidator(new QRegExpValidator(field, edit));
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(edit);
  }
  // The outer edit takes no typing; only the four fields hold text.
  setReadOnly(true);
}

QIPLineEdit::~QIPLineEdit() = default;

bool QIPLineEdit::isIpAddress(const QString& address) { return IsDottedIPv4(address); }

void QIPLineEdit::setText(const QString& address) {
  if (!isIpAddress(address)) return;
  const QStringList parts = address.split('.', Qt::KeepEmptyParts);
  // The check above guarantees four parts; the bound only keeps the index inside m_lineEdit.
  for (int i = 0; i < parts.size() && i < 4; ++i) m_lineEdit[i]->setText(parts[i]);
}

QString QIPLineEdit::text() const {
  QStringList parts;
  for (QLineEdit* edit : m_lineEdit) parts << edit->text();
  return parts.join('.');
}

int QIPLineEdit::indexOfField(QLineEdit* field) const {
  for (int i = 0; i < 4; ++i)
    if (m_lineEdit[i] == field) return i;
  return -1;
}

void QIPLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
  int x = 0;
  for (int i = 0; i < 3; ++i) {
    // Each dot goes after the previous field's width plus the gap: with 50-pixel fields x is 53,
    // 113 and 173.
    x += m_lineEdit[i]->width() + (i == 0 ? 3 : 10);
    painter.drawEllipse(x, height() / 2 - 2, 4, 4);
  }
}

bool QIPLineEdit::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the four child fields are handled; every path returns false, so the key
  // still reaches the field it was typed in even after focus has moved.
  if (event->type() != QEvent::KeyPress || watched->parent() != this) return false;
  auto* current = qobject_cast<QLineEdit*>(watched);
  const int index = indexOfField(current);
  if (index < 0) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = current->text();
  const int cursor = current->cursorPosition();
  QLineEdit* next = index < 3 ? m_lineEdit[index + 1] : nullptr;
  QLineEdit* previous = index > 0 ? m_lineEdit[index - 1] : nullptr;
  const int value = text.toInt();  // empty text counts as 0

  switch (key->key()) {
    case Qt::Key_Period:
      if (cursor == text.size() && next) {
        next->setFocus();
        next->setCursorPosition(0);
        next->selectAll();
      }
      break;
    case Qt::Key_Right:
      if (cursor == text.size() && next) {
        next->setFocus();
        next->setCursorPosition(0);
      }
      break;
    case Qt::Key_Left:
    case Qt::Key_Backspace:
      if ((text.isEmpty() || cursor == 0) && previous) {
        previous->setFocus();
        previous->setCursorPosition(previous->text().size());
      }
      break;
    default:
      if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && !current->hasSelectedText()) {
        // A full field, or one whose next digit would pass 255, hands focus on: "26" gives 260 >
        // 255, so the next field gets focus with its text selected.
        if (text.size() == 3 || (text.size() < 3 && value * 10 > 255)) {
          if (next) {
            next->setFocus();
            next->selectAll();
          }
        } else if (key->key() == Qt::Key_0 && text.size() == 2 && value * 10 < 255 && value != 0) {
          QString grown = text;
          grown.insert(cursor, '0');
          current->setText(grown);
        }
      }
      break;
  }
  return false;
}
