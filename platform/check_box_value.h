#pragma once

class QCheckBox;

namespace varnelle {

// A check box's value: 0 unticked, 1 ticked, 2 greyed.
int checkBoxValue(const QCheckBox& box);

} // namespace varnelle
