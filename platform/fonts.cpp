#include "platform/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <QWidget>

namespace varnelle {

namespace {

const QString designFamily = QStringLiteral("MS Sans Serif");
constexpr int standInStretch = 94; // per cent of the normal width

} // namespace

void substituteDesignFonts()
{
    const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    if (QFont::substitutes(designFamily) != standIns)
        QFont::insertSubstitutions(designFamily, standIns);
}

void fitStandInFont(QWidget& window)
{
    QFont font = window.font();
    if (font.family() != designFamily || QFontInfo(font).family() == designFamily)
        return;
    font.setStretch(standInStretch);
    window.setFont(font);
}

} // namespace varnelle
