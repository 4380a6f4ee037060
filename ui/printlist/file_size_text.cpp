/*
 * Formats megabytes in fixed point, then trims trailing zeros and a bare point.
 */
#include "ui/printlist/file_size_text.h"

QString MegabytesText(double megabytes) {
  QString text = QString::number(megabytes, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}
