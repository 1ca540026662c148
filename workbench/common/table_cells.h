#pragma once

#include "analysis/numbers/interval.h"
#include "analysis/numbers/report_text.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace varnelle::workbench {

// What a table shows where a value is absent: the library's mark.
inline const QString absentMark = QString::fromUtf8(analysis::absentMark);

// A value as the tables and the pictures' captions show it, by the
// library's rule: four places, a true minus sign, ∞ for an infinity, and
// "0.0000" for a value that rounds to zero.
QString displayNumber(double value);
// Every digit of a value by the same rule, for its tooltip.
QString fullDigits(double value);
// 0.95 as "95", for "95 % interval".
QString percentOf(double proportion);

// The cell at row and column, made once (selectable, not editable) and then
// changed in place, which keeps each keystroke's update cheap.
QTableWidgetItem* cellAt(QTableWidget* table, int row, int column);
void setCell(QTableWidgetItem* cell, const QString& text, const QString& toolTip, const QVariant& data,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A value to four places; every digit, and what it is found by, on hover and
// as the cell's data; the mark and why where it is absent.
void showNumber(
    QTableWidgetItem* cell, const std::optional<double>& value, const QString& whyAbsent, const QString& method = {});

// A text of the library's (UTF-8) as Qt shows it.
QString fromLibrary(std::string_view text);
// A measure's tooltip and What's This: its definition, and its source on a
// line of its own where it has one.
QString explained(std::string_view definition, std::string_view source);

// A label over the table (or other control) it names, in a widget of their own.
QWidget* labelled(QLabel* label, QWidget* control, QWidget* parent);

// An interval as "low to high" to four places; every digit and the method on
// hover, the two ends as the cell's data; the mark where it is absent.
void showInterval(QTableWidgetItem* cell, const std::optional<analysis::Interval>& interval, const QString& method);

// The height that shows every row of a table.
int rowsHeight(const QTableWidget* table);

} // namespace varnelle::workbench
