#include "texts/textmeasure.h"

#include "platform/codepage1252.h"

namespace kp {

int TextMeasure::TabbedWidth(QByteArrayView text) const {
    const int tab = std::max(TabWidth(), 1);
    int x = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\t') continue;
        x += Width(text.sliced(start, i - start));
        x = (x / tab + 1) * tab;
        start = i + 1;
    }
    return x + Width(text.sliced(start));
}

FontMeasure::FontMeasure(const QFont& font) : font_(font), metrics_(font) {}

int FontMeasure::Width(QByteArrayView text) const {
    return metrics_.horizontalAdvance(cp1252::ToUnicode(text));
}

int FontMeasure::LineHeight() const { return metrics_.height(); }

int FontMeasure::TabWidth() const { return 8 * metrics_.averageCharWidth(); }

}  // namespace kp
