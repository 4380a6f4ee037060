/*
 * Calls the set chooser; false when it or headMask is null.
 */
#include "app/clean_head_chooser.h"

CleanHeadChooser g_cleanHeadChooser = nullptr;

bool ChooseCleanHeads(QWidget* parent, int32_t headCount, int32_t* headMask) {
  if (g_cleanHeadChooser == nullptr || headMask == nullptr) return false;
  return g_cleanHeadChooser(parent, headCount, headMask);
}
