#include "main_window/entry_rules.h"

#include <QString>

namespace varnelle {

void filterRateKey(int& keyAscii, const QString& boxText)
{
    constexpr int point = 46;
    constexpr int backspace = 8;
    constexpr int digitZero = 48;
    constexpr int digitNine = 57;

    if (keyAscii != point && keyAscii != backspace && !(keyAscii >= digitZero && keyAscii <= digitNine))
        keyAscii = 0;
    if (keyAscii == point && boxText.contains(QLatin1Char('.')))
        keyAscii = 0;
}

} // namespace varnelle
