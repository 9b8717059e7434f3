#pragma once
// Printers for test parameters: without them GoogleTest shows a case as its raw bytes. Every case
// table names its cases, so a case prints as its name; a file brings the printer into its own
// namespace with "using test::PrintTo;" so that argument-dependent lookup finds it.
#include <QString>

#include <concepts>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace planora::test {

template <class Case>
    requires requires(const Case& c) {
        { c.name } -> std::convertible_to<const char*>;
    }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace planora::test
