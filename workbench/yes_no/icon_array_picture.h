#pragma once

#include "workbench/pictures/picture.h"

#include <array>

class QGraphicsTextItem;
class QScatterSeries;

namespace varnelle::workbench {

// 1,000 people at the base rate as an array of icons in ten blocks of 100,
// coloured and shaped by true and false positives and negatives. Those who
// test positive come first, as one block, and the key names each count.
// Under it the sentence "Of the N people who test positive, X have the
// condition." Where the icons would be too small to count, the four counts
// are shown as a table instead.
class IconArrayPicture : public Picture {
    Q_OBJECT

public:
    explicit IconArrayPicture(QWidget* parent = nullptr);

    QString sentence() const { return sentence_; }
    // Whether the icons are drawn, or, too small to count, the table instead.
    bool showsIcons() const { return showsIcons_; }

    static constexpr int blockSide = analysis::PeopleIcons::blockSide; // 10 × 10 people a block
    static constexpr int blocksAcross = analysis::PeopleIcons::blocksAcross;
    static constexpr int blocksDown = analysis::PeopleIcons::blocksDown;
    // The place of the n-th person, in cells of the array, counted from the top left.
    static QPointF place(int person);

protected:
    void draw(const analysis::AnalysisResult& result) override;
    void clear() override;

private:
    void fitIcons(const QRectF& plotArea);

    // true positives, false positives, false negatives, true negatives
    std::array<QScatterSeries*, 4> groups_{};
    QGraphicsTextItem* table_ = nullptr;
    QString sentence_;
    bool showsIcons_ = true;
};

} // namespace varnelle::workbench
