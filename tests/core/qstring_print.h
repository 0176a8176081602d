// Lets test failures show QString values as text.
#ifndef TESTS_CORE_QSTRING_PRINT_H
#define TESTS_CORE_QSTRING_PRINT_H

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#endif
