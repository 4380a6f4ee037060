// The USB devices the system lists, for the printer's USB transport.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct UsbDevice {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  // "usb#vid_1201&pid_1000#<sysfs name>": shaped like a Windows device
  // interface path, so the transport matches it the same way.
  std::string path;
};

// Every device of `sysRoot` (default /sys/bus/usb/devices) with the given
// vendor id, in name order; empty when the folder cannot be read.
std::vector<UsbDevice> ListUsbDevices(uint16_t vendorId,
                                      const std::string& sysRoot = "/sys/bus/usb/devices");

}  // namespace platform
