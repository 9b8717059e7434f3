#pragma once
// The one small error hierarchy of the system. Geometry never throws for degenerate input; these
// are for broken invariants, bad conversions and unreadable streams. No exception may leave a Qt
// event handler: entry points catch PlanoraError and report it through UiService.

#include <QString>
#include <stdexcept>

namespace planora {

class PlanoraError : public std::runtime_error {
public:
    explicit PlanoraError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// An operation called in a state that does not allow it.
class EInvalidOperation : public PlanoraError {
public:
    using PlanoraError::PlanoraError;
};

// A text that does not hold a number of the expected kind.
class EConvertError : public PlanoraError {
public:
    using PlanoraError::PlanoraError;
};

// A legacy stream that is truncated, out of step or lies about its contents (German text).
class EStreamError : public PlanoraError {
public:
    using PlanoraError::PlanoraError;
};

// An internal consistency check failed; carries the source module and line.
class EConsistencyError : public PlanoraError {
public:
    EConsistencyError(const char* module, int line, const QString& text)
        : PlanoraError(QStringLiteral("%1 (%2, %3)").arg(text, QString::fromLatin1(module)).arg(line)),
          m_module(QString::fromLatin1(module)), m_line(line), m_text(text) {}
    [[nodiscard]] const QString& module() const noexcept { return m_module; }
    [[nodiscard]] int line() const noexcept { return m_line; }
    [[nodiscard]] const QString& text() const noexcept { return m_text; }

private:
    QString m_module;
    int m_line;
    QString m_text;
};

} // namespace planora

// Consistency check that throws (never aborts): GEO_ASSERT(ok, "MathLib", "Hesse-Form expected!").
#define GEO_ASSERT(cond, module, text)                                                             \
    do {                                                                                           \
        if (!(cond))                                                                               \
            throw ::planora::EConsistencyError((module), __LINE__, QStringLiteral(text));          \
    } while (false)
