/*
 * Reads the product-name field from the branding record's raw bytes, stopping at the first NUL or
 * after 20 bytes.
 */
#include "ui/pages/config_data.h"

#include <cstring>

QString ConfigData::productName() const {
  const char* name = reinterpret_cast<const char*>(bytes.data() + kProductNameAt);
  const void* nul = std::memchr(name, 0, kProductNameSize);
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - name) : kProductNameSize;
  return QString::fromUtf8(name, static_cast<int>(length));
}
