#include "ui/pages/align_advance.h"

AlignAdvance::AlignAdvance(QWidget* parent) : QWidget(parent) { setObjectName("AlignAdvance"); }

void AlignAdvance::registerWidgets(std::map<std::string, UiWidgetEntry>& /*table*/) {}
