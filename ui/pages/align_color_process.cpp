#include "ui/pages/align_color_process.h"

AlignColorProcess::AlignColorProcess(QWidget* parent) : QWidget(parent) { setObjectName("AlignColorProcess"); }

void AlignColorProcess::registerWidgets(std::map<std::string, UiWidgetEntry>& /*table*/) {}
