// SPDX-License-Identifier: MIT
#pragma once
// What an operation that can fail gives back: its value, or the message that says why it
// failed. The data file readers, the capacity rule and the configuration file, the start-up
// checks, the keyword checks of the searches and the export's checks answer this way; none of
// them throws or shows a window, the caller decides what the user sees (a fatal report goes to
// end_proc, a refusal to standard error).

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <utility>

namespace ruskel {

// Why an operation failed: the text the user sees and the number that text carries, the three
// digits in parentheses such as "(013)" that tell where a message comes from; 0 for a text
// without one (a command-line message, the system's cause of a failed write).
struct Failure {
    int16_t number = 0;
    QString text;
};

// "(013)" for 13: the mark that ends the text of a numbered message.
inline QString number_mark(int16_t number) {
    return QStringLiteral("(") + QString::number(number).rightJustified(3, u'0') +
           QStringLiteral(")");
}

// Shared by both forms of Result: the failure, when there is one.
class ResultFailure {
public:
    // The failure's text; empty on success.
    const QString& message() const { return m_failure.text; }
    // The failure's message number; 0 on success.
    int16_t message_number() const { return m_failure.number; }
    const Failure& failure() const { return m_failure; }

protected:
    ResultFailure() = default;
    explicit ResultFailure(Failure failure) : m_failure(std::move(failure)) {}

private:
    Failure m_failure;
};

// The value an operation computed, or its failure.
template <typename T = void> class [[nodiscard]] Result : public ResultFailure {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : ResultFailure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return held(); }
    T& value() & { return held(); }
    T&& value() && { return std::move(held()); }
    const T* operator->() const { return &held(); }
    T* operator->() { return &held(); }
    const T& operator*() const& { return held(); }
    T& operator*() & { return held(); }

private:
    const T& held() const {
        Q_ASSERT(m_value.has_value());
        return *m_value;
    }
    T& held() {
        Q_ASSERT(m_value.has_value());
        return *m_value;
    }

    std::optional<T> m_value;
};

// An operation that gives back nothing but whether it succeeded: `return {};` on success.
template <> class [[nodiscard]] Result<void> : public ResultFailure {
public:
    Result() = default;
    Result(Failure failure) : ResultFailure(std::move(failure)), m_ok(false) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }

private:
    bool m_ok = true;
};

} // namespace ruskel
