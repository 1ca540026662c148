#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace varnelle::workbench {

// The tooltip and What's This of a control, one text for both.
void explain(QWidget* widget, const QString& text);
// A list that may be narrower than its longest item; the list itself shows it whole.
QComboBox* narrowList(QWidget* parent);
// A bold heading over a table of counts.
QLabel* tableHeading(const QString& text, Qt::Alignment alignment, QWidget* parent);
// One count of a table of outcomes: its label and its entry.
struct CountCell {
    QString label;
    QLineEdit* entry;
};
// Lays a table of outcomes out on page, as it is printed: a column for each
// answer, a row for each kind of trial. headings are the two answers' and
// the two kinds'; cells are hits, misses, false alarms and correct
// rejections, each label above its entry.
void layOutCounts(QWidget* page, const std::array<QString, 4>& headings, const std::array<CountCell, 4>& cells);
// The line below a panel's inputs that says what is wrong or what to type.
QLabel* messageLine(const QString& objectName, QWidget* parent);
// Shows what is told on the message line, in the colour of a link where it
// names problems (it stands out in light and dark themes alike), and hides
// the line when there is nothing to tell.
void tell(QLabel* line, const QStringList& told, bool problems);

// The text entries of an input panel, kept by field. Each entry has its
// field's accessible name; an entry that cannot be used is marked with the
// reason; an empty one is marked only once the person has typed into it or
// left it for another control of the window ("touched"). Says changed() on
// every change of text and whenever leaving an empty entry may mark it.
class EntryBoxesBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();

protected:
    QLineEdit* makeBox(
        int key, const QString& name, const QString& objectName, const QString& placeholder, QWidget* parent);
    QHBoxLayout* withReadingOf(int key, QLineEdit* box, QWidget* parent);
    QLineEdit* box(int key) const;
    std::optional<std::string> textOf(int key) const;
    // Marks each entry with its reason (none takes the mark away) and shows
    // what each entry with a reading was read as.
    void show(const std::map<int, QString>& reasons, const std::map<int, std::string>& readAs);
    // The same for one entry, leaving the others as they are.
    void showOne(int key, const QString& reason, const std::string& readAs);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::map<int, QLineEdit*> boxes_;
    std::set<int> touched_;

private:
    std::map<int, QAction*> marks_; // the warning in each marked entry
    std::map<int, QLabel*> readings_; // "= 0.32" beside an entry that takes a percent
};

template <class Field>
class EntryBoxes : public EntryBoxesBase {
public:
    using EntryBoxesBase::EntryBoxesBase;

    QLineEdit* make(
        Field field, const QString& name, const QString& objectName, const QString& placeholder, QWidget* parent)
    {
        return makeBox(key(field), name, objectName, placeholder, parent);
    }
    // The entry in a row with the label that says what it was read as.
    QHBoxLayout* withReading(Field field, QLineEdit* box, QWidget* parent)
    {
        return withReadingOf(key(field), box, parent);
    }
    // The entry of a field, or nullptr where the field has none.
    QLineEdit* entry(Field field) const { return box(key(field)); }
    // Its text, or nothing where it is empty or the field has no entry.
    std::optional<std::string> text(Field field) const { return textOf(key(field)); }
    void setTouched(Field field, bool touched)
    {
        if (touched)
            touched_.insert(key(field));
        else
            touched_.erase(key(field));
    }
    // Marks one entry with its reason (empty takes the mark away) and shows what it was read as.
    void showField(Field field, const QString& reason, const std::string& readAs)
    {
        showOne(key(field), reason, readAs);
    }
    template <class Visit>
    void forEach(Visit visit) const
    {
        for (const auto& [at, box] : boxes_)
            visit(static_cast<Field>(at), box);
    }

    // Marks the entries with the analysis's problems and shows its readings;
    // gives the problems' messages in the order of the fields given, which
    // is the order of the entries on the screen.
    template <class Analysis, class Order>
    QStringList show(const Analysis& entries, const Order& order)
    {
        QStringList told;
        std::map<int, QString> reasons;
        for (const Field field : order) {
            const auto found = entries.problems.find(field);
            if (found == entries.problems.end())
                continue;
            // An empty entry waits until the person has been to it.
            if (found->second.missing && entry(field) && !touched_.count(key(field)))
                continue;
            reasons[key(field)] = QString::fromStdString(found->second.message);
            told << reasons[key(field)];
        }
        std::map<int, std::string> readAs;
        for (const auto& [field, text] : entries.readAs)
            readAs[key(field)] = text;
        EntryBoxesBase::show(reasons, readAs);
        return told;
    }

private:
    static int key(Field field) { return static_cast<int>(field); }
};

} // namespace varnelle::workbench
