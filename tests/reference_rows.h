// A reference table of cases, one JSON object a line in the test data, as
// the rows of a data-driven test named by each case's "name".
#pragma once

#include "calculation/number_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace reference_rows {

// A number of a reference case, written as text so that no digit is lost;
// NaN where there is none.
inline double number(const QJsonValue& value)
{
    return varnelle::parseNumber(value.toString().toStdString()).value_or(std::nan(""));
}

// Adds a row "reference" for each line of the file; fails the test where the
// file cannot be read or holds fewer cases than expected.
inline void addRows(const QString& fileName, int fewest)
{
    QTest::addColumn<QJsonObject>("reference");
    QFile file(qEnvironmentVariable("VARNELLE_TEST_DATA") + "/" + fileName);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(fileName + " can be opened"));
    int cases = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        QVERIFY(!object.isEmpty());
        QTest::newRow(object["name"].toString().toUtf8().constData()) << object;
        ++cases;
    }
    QVERIFY(cases >= fewest);
}

} // namespace reference_rows
