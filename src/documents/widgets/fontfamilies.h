#pragma once

#include <QStringList>

class QComboBox;

namespace kp {

/// The families a font list offers: each once, without the foundry Qt names when a family
/// comes from several ("C059 [UKWN]" and "C059 [urw]" are "C059"), sorted without regard to
/// letter case.
QStringList OfferedFontFamilies(const QStringList& families);

/// Shows `family` in `list`, adding it in its sorted place when the list lacks it (a family
/// the system substitutes, such as a diagram's "Arial"), so that it can be chosen again.
void ShowFontFamily(QComboBox* list, const QString& family);

}  // namespace kp
