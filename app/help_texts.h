// The 59 help texts that the windows show as tool tips, loaded at start-up
// from ./FunctionDescription/功能说明.json (language 0) or
// ./FunctionDescription/FunctionDescription.json (language 1). A missing
// file is created with empty texts when the folder exists; an existing
// file is only read.
#pragma once
#include <QString>

constexpr int kHelpTextCount = 59;
extern QString HelpTextTable[kHelpTextCount];

// Reads (or creates) both files and fills the table by g_language.
void LoadHelpTexts();

// The text entry 0 has when the Chinese file is created.
QString DefaultStepAlignHelpText();
