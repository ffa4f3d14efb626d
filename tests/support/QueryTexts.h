#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

class AdoQuery;

// Opens the statement on the query with the values bound (names without the
// ':') and gives its rows, each as its fields' texts joined by '|', a null
// field as nullText. A statement that does not open gives no rows and fails
// the test with the query's error.
QStringList queryRowTexts(AdoQuery &query, const QString &sql, const QVariantHash &values,
                          const QString &nullText = QString());
