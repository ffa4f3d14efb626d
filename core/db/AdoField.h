#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// One field of the current row of a query component. A NULL reads as the
// empty text and 0; a field that the result does not have reads the same and
// answers false to exists().
class AdoField
{
public:
    AdoField() = default;
    AdoField(const QString &name, const QVariant &value);

    bool exists() const { return m_exists; }
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    // Numbers as their shortest exact decimal text (3, 12500, 0.5), texts as
    // they are.
    QString asString() const;
    // Whole numbers; a fractional number is rounded; a text is read as a
    // number after trimming, 0 when it is none.
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QByteArray asBytes() const;

    // Whether a value holds a whole number (bool included) or any number.
    static bool isWholeNumber(const QVariant &value);
    static bool isNumber(const QVariant &value);

private:
    QString m_name;
    QVariant m_value;
    bool m_exists = false;
};
