#pragma once

#include <optional>
#include <string>

class QString;
class QWidget;

namespace varnelle::workbench {

// A list of kinds of data in one place of the window, each with its own page
// of inputs: graded data join yes–no's counts and rates there, knowing the
// list only through this.
class DataKinds {
public:
    virtual ~DataKinds() = default;
    DataKinds(const DataKinds&) = delete;
    DataKinds& operator=(const DataKinds&) = delete;

    // A further kind, with its page and a sentence on it for the list's
    // tooltip; gives its place in the list.
    virtual int addKind(const QString& name, QWidget* page, const QString& explanation) = 0;
    virtual int kind() const = 0;
    virtual void setKind(int kind) = 0;
    // The base rate, the correction and the interval method, which only a 2×2 table has.
    virtual void setTwoByTwoChoicesEnabled(bool enabled) = 0;
    // The correction alone, which only d′ and its kin use.
    virtual void setCorrectionEnabled(bool enabled) = 0;
    // The base rate as typed, for a further kind whose analysis takes one;
    // that kind marks it with its problem (empty for none) and what it was
    // read as, after the list's own kinds have shown theirs.
    virtual std::optional<std::string> baseRateText() const = 0;
    virtual void markBaseRate(const QString& problem, const std::string& readAs) = 0;

protected:
    DataKinds() = default;
};

} // namespace varnelle::workbench
