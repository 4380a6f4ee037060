// The device windows as the screenshot tool draws them: the information
// page after a refresh against a simulated board, and the printer search
// dialog choosing between two printers of the socket library stand-in.
#pragma once
#include <QWidget>
#include <memory>

namespace DeviceScreenshots {
std::unique_ptr<QWidget> EquipmentDetailsRefreshed();
std::unique_ptr<QWidget> SearchPrinterChoosing();
}  // namespace DeviceScreenshots
