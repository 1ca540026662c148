#include "workbench/yes_no/batch_navigator.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnelle::workbench {

namespace {

QString trimmed(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text).trimmed() : QString();
}

} // namespace

BatchNavigator::BatchNavigator(QWidget* parent)
    : QWidget(parent)
{
    previous_ = new QPushButton(tr("◀ Pre&vious row"), this);
    next_ = new QPushButton(tr("Ne&xt row ▶"), this);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("rowLabel"));
    label_->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    column->addWidget(label_);
    column->addLayout(buttons);
    connect(previous_, &QPushButton::clicked, this, [this] { showRow(row_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showRow(row_ + 1); });
    setVisible(false);
}

bool BatchNavigator::open(const QString& path, QString* problem)
{
    auto loaded = loadBatchRows(path);
    if (const auto* failure = std::get_if<QString>(&loaded)) {
        if (problem)
            *problem = *failure;
        return false;
    }
    rows_ = std::move(std::get<std::vector<BatchRow>>(loaded));
    fileName_ = QFileInfo(path).fileName();
    setVisible(true);
    row_ = -1;
    if (rows_.empty()) {
        updateLabel();
        return true;
    }
    showRow(0);
    return true;
}

void BatchNavigator::showRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    row_ = index;
    edited_ = false;
    updateLabel();
    emit rowChosen(rows_[static_cast<std::size_t>(index)]);
}

void BatchNavigator::compareWith(const analysis::CaseTexts& shown)
{
    if (row_ < 0 || !rows_[static_cast<std::size_t>(row_)].problem.isEmpty())
        return; // a malformed row has no data of its own to compare
    const analysis::CaseTexts& own = rows_[static_cast<std::size_t>(row_)].texts;
    const bool counts = shown.kind == analysis::CaseTexts::Kind::Counts;
    bool same = trimmed(shown.baseRate) == trimmed(own.baseRate);
    const auto compare = [&](const std::optional<std::string> analysis::CaseTexts::*field) {
        same = same && trimmed(shown.*field) == trimmed(own.*field);
    };
    if (counts) {
        for (const auto field : {&analysis::CaseTexts::hits, &analysis::CaseTexts::misses,
                 &analysis::CaseTexts::falseAlarms, &analysis::CaseTexts::correctRejections})
            compare(field);
    } else {
        for (const auto field : {&analysis::CaseTexts::hitRate, &analysis::CaseTexts::falseAlarmRate,
                 &analysis::CaseTexts::signalTrials, &analysis::CaseTexts::noiseTrials})
            compare(field);
    }
    if (edited_ != !same) {
        edited_ = !same;
        updateLabel();
    }
}

void BatchNavigator::updateLabel()
{
    previous_->setEnabled(row_ > 0);
    next_->setEnabled(row_ >= 0 && row_ + 1 < rowCount());
    if (row_ < 0) {
        label_->setText(tr("%1 has no rows.").arg(fileName_));
        return;
    }
    const BatchRow& row = rows_[static_cast<std::size_t>(row_)];
    QString text = tr("Row %1 of %2").arg(row_ + 1).arg(rowCount());
    if (!row.label.isEmpty())
        text += QStringLiteral(": ") + row.label;
    if (edited_)
        text += tr(" (edited: the entries no longer hold this row's data)");
    if (!row.problem.isEmpty())
        text += QStringLiteral("\n") + tr("This row cannot be read: %1").arg(row.problem);
    label_->setText(text);
}

} // namespace varnelle::workbench
