// Texts a window shows that an operator cannot read whole or in his
// language: whether a widget shows its whole text (the room the style
// leaves for the text of a label, a button, a radio button, a check box or
// a combo box against the width, and for wrapped or multi-line texts the
// height, the text needs in the widget's own font), and whether a shown
// text is still Chinese. Each answer says what is wrong, or is empty.
#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace testgui {

// The width of the widest line of `text` in `metrics`.
inline int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

inline QString Describe(const QWidget* w, const QString& text, QSize need, QSize room) {
  return QString("%1 \"%2\" needs %3x%4, has %5x%6")
      .arg(w->objectName(), text)
      .arg(need.width())
      .arg(need.height())
      .arg(room.width())
      .arg(room.height());
}

// The text area the style gives a button's label.
inline QRect ButtonTextRoom(const QAbstractButton* button) {
  if (auto* push = qobject_cast<const QPushButton*>(button)) {
    QStyleOptionButton option;
    option.initFrom(push);
    option.text = push->text();
    option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
  }
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const auto element =
      qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
  return button->style()->subElementRect(element, &option, button);
}

inline QString TextClipped(const QWidget* w) {
  if (!w || !w->isVisible()) return {};
  const QFontMetrics metrics = w->fontMetrics();
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return {};
    if (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) return {};
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    QSize need;
    if (label->wordWrap()) {
      need = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text()).size();
    } else {
      need = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, label->text()).size();
    }
    if (need.width() > room.width() || need.height() > room.height())
      return Describe(w, label->text(), need, room.size());
    return {};
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    const QString text = button->text();
    if (text.isEmpty()) return {};
    const QRect room = ButtonTextRoom(button).intersected(button->rect());
    const QSize need(WidestLine(metrics, text.trimmed()), metrics.height() * (text.count('\n') + 1));
    if (need.width() > room.width() || need.height() > room.height()) return Describe(w, text, need, room.size());
    return {};
  }
  if (auto* combo = qobject_cast<const QComboBox*>(w)) {
    const QString text = combo->currentText();
    if (text.isEmpty()) return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = text;
    const QRect room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QSize need(metrics.horizontalAdvance(text.trimmed()), metrics.height());
    if (need.width() > room.width()) return Describe(w, text, need, room.size());
    return {};
  }
  return {};
}

// Whether `text` holds a Chinese character or a Chinese punctuation mark
// (a full-width colon after an English word is no untranslated text).
inline bool HasChinese(const QString& text) {
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F)) return true;
  }
  return false;
}

// The texts a shown widget shows (a label's, a button's, a combo box's
// current item, a group's title, a tab bar's tabs, a text view's text).
inline QStringList ShownTexts(const QWidget* w) {
  if (!w || !w->isVisible()) return {};
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())) return {label->text()};
    QTextDocument document;
    document.setHtml(label->text());
    return {document.toPlainText()};
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return {button->text()};
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return {combo->currentText()};
  if (auto* group = qobject_cast<const QGroupBox*>(w)) return {group->title()};
  if (auto* text = qobject_cast<const QTextEdit*>(w)) return {text->toPlainText()};
  if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) texts << tabs->tabText(i);
    return texts;
  }
  return {};
}

// Source texts that read the same in English, as the design gives them
// (they have no English text): the print page's feather percentage and the
// cleaning page's print start.
inline bool KeptInBothLanguages(const QString& text) {
  return text == QStringLiteral("羽化值(%)") || text == QStringLiteral("打印起点    ");
}

inline QString Untranslated(const QWidget* w) {
  for (const QString& text : ShownTexts(w))
    if (HasChinese(text) && !KeptInBothLanguages(text))
      return QString("%1 \"%2\" is Chinese").arg(w->objectName(), text);
  return {};
}

// What is wrong with the texts of a window's shown widgets: those that do
// not fit and, with `english`, those still in Chinese.
inline QStringList TextProblems(const QWidget* window, bool english) {
  QStringList problems;
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !w->isVisible()) continue;
    QString what = TextClipped(w);
    if (!what.isEmpty()) problems << QString("%1 %2").arg(w->metaObject()->className(), what);
    what = english ? Untranslated(w) : QString();
    if (!what.isEmpty()) problems << QString("%1 %2").arg(w->metaObject()->className(), what);
  }
  return problems;
}

}  // namespace testgui
