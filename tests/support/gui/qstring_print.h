#pragma once

#include <QString>
#include <ostream>

// GoogleTest prints a QString in a failure as its text in quotes (not as
// bytes). One definition for every test source, so sources compiled
// together in one batch share it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
