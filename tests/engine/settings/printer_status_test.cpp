#include <gtest/gtest.h>

#include <cstddef>

#include "engine/settings/printer_status.h"

namespace {

// The status display finds the idle state, no maintenance and no error:
// nothing in the engine writes the record.
TEST(PrinterStatusRecord, HoldsZerosInItsFieldOrder) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&PrinterStatusRecord);
  for (size_t i = 0; i < sizeof PrinterStatusRecord; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(offsetof(PrinterStatus, printState), 0u);
  EXPECT_EQ(offsetof(PrinterStatus, maintenance), 1u);
  EXPECT_EQ(offsetof(PrinterStatus, errorCode), 2u);
  EXPECT_EQ(offsetof(PrinterStatus, errorKind), 4u);
  EXPECT_EQ(offsetof(PrinterStatus, errorText), 6u);
  EXPECT_EQ(sizeof PrinterStatus::errorText, 128u);
}

}  // namespace
