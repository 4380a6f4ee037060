/*
 * Defines the single status record the display reads; it starts zeroed.
 */
#include "engine/settings/printer_status.h"

PrinterStatus PrinterStatusRecord = {};
