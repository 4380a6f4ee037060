/*
 * Lists USB devices by reading each sysfs entry's idVendor and idProduct files as hex and keeping
 * those of one vendor. Each kept device is named by a Windows-style interface prefix followed by
 * its entry name.
 */
#include "platform/usb_devices.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>

namespace platform {
namespace {
bool ReadHexId(const std::string& file, uint16_t* value) {
  std::ifstream in(file);
  std::string text;
  // Only one to four hex digits are accepted, so the value always fits in 16 bits; a longer id is
  // rejected rather than truncated.
  if (!(in >> text) || text.empty() || text.size() > 4) return false;
  unsigned v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *value = static_cast<uint16_t>(v);
  return true;
}
}  // namespace

std::vector<UsbDevice> ListUsbDevices(uint16_t vendorId, const std::string& sysRoot) {
  std::vector<UsbDevice> found;
  DIR* dir = ::opendir(sysRoot.c_str());
  if (!dir) return found;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  // Sorting makes the result order independent of the order readdir returns.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    UsbDevice d;
    if (!ReadHexId(sysRoot + "/" + name + "/idVendor", &d.vendorId) || d.vendorId != vendorId) continue;
    if (!ReadHexId(sysRoot + "/" + name + "/idProduct", &d.productId)) continue;
    char ids[32];
    // With vendor 0x1201 and product 0x1000 this gives "usb#vid_1201&pid_1000#" (lowercase hex,
    // zero-padded to four digits).
    std::snprintf(ids, sizeof ids, "usb#vid_%04x&pid_%04x#", d.vendorId, d.productId);
    d.path = ids + name;
    found.push_back(std::move(d));
  }
  return found;
}

}  // namespace platform
