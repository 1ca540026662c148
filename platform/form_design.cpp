#include "platform/form_design.h"

#include "platform/colours.h"
#include "platform/fonts.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace varnelle {

namespace {

constexpr int editControlMargin = 1;

void applyColours(QWidget& control)
{
    bool ok = false;
    const ColourValue back = control.property("BackColor").toString().toUInt(&ok, 16);
    if (ok)
        setBackColor(control, back);
    const ColourValue fore = control.property("ForeColor").toString().toUInt(&ok, 16);
    if (ok)
        setForeColor(control, fore);
}

} // namespace

void applyFormDesign(QWidget& window)
{
    fitStandInFont(window);
    applyColours(window);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        applyColours(*control);
        if (auto* box = qobject_cast<QPlainTextEdit*>(control))
            box->document()->setDocumentMargin(editControlMargin);
    }
}

} // namespace varnelle
