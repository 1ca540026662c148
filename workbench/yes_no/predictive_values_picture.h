#pragma once

#include "analysis/two_by_two/analysis_result.h"
#include "workbench/pictures/picture.h"

#include <optional>

class QLineSeries;
class QLogValueAxis;
class QScatterSeries;

namespace varnelle::workbench {

// PPV and NPV against the base rate, each with its interval band when there
// are intervals, and the chosen base rate marked with the two values there.
// The base rate runs on a linear axis from 0 to 1 or on a logarithmic one
// that shows the low base rates of screening; by default the logarithmic
// one when the chosen base rate is below 0.1.
class PredictiveValuesPicture : public Picture {
    Q_OBJECT

public:
    enum class Scale { Automatic, Linear, Logarithmic };

    explicit PredictiveValuesPicture(QWidget* parent = nullptr);

    void setScale(Scale scale);
    bool isLogarithmic() const { return logarithmic_; }
    // Whether Automatic chooses the logarithmic axis for this base rate.
    static bool logarithmicFor(const std::optional<double>& baseRate);

protected:
    void draw(const analysis::AnalysisResult& result) override;
    void clear() override;

private:
    void useAxis(bool logarithmic, double lowest);

    Scale scale_ = Scale::Automatic;
    bool logarithmic_ = false;
    std::optional<analysis::AnalysisResult> shown_; // drawn again when the scale changes
    QLogValueAxis* logAxis_ = nullptr;
    QList<QAbstractSeries*> all_;
    QLineSeries* ppv_ = nullptr;
    QLineSeries* npv_ = nullptr;
    QLineSeries* ppvLow_ = nullptr;
    QLineSeries* ppvHigh_ = nullptr;
    QLineSeries* npvLow_ = nullptr;
    QLineSeries* npvHigh_ = nullptr;
    QLineSeries* chosen_ = nullptr;
    QScatterSeries* chosenPpv_ = nullptr;
    QScatterSeries* chosenNpv_ = nullptr;
};

} // namespace varnelle::workbench
