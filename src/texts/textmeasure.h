#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>

namespace kp {

/// How the texts are measured. Layout and drawing both measure through this, so what is laid
/// out is what is drawn; tests replace it with fixed metrics.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// Width of code page 1252 bytes, tabs measured as ordinary characters.
    virtual int Width(QByteArrayView text) const = 0;
    /// Width with default tab stops: a tab advances to the next multiple of TabWidth,
    /// counted from the start of the text.
    int TabbedWidth(QByteArrayView text) const;
    /// Height of "ABCXYZ": the line height of the texts.
    virtual int LineHeight() const = 0;
    /// Eight average character widths.
    virtual int TabWidth() const = 0;
};

/// The metrics of a font, in pixels.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font);
    int Width(QByteArrayView text) const override;
    int LineHeight() const override;
    int TabWidth() const override;
    const QFont& Font() const { return font_; }

private:
    QFont font_;
    QFontMetrics metrics_;
};

/// Every character the same width: for tests where exact pixel numbers are the point.
class FixedMeasure final : public TextMeasure {
public:
    FixedMeasure(int charWidth, int lineHeight, int tabWidth = 0)
        : charWidth_(charWidth), lineHeight_(lineHeight),
          tabWidth_(tabWidth > 0 ? tabWidth : 8 * charWidth) {}
    int Width(QByteArrayView text) const override { return int(text.size()) * charWidth_; }
    int LineHeight() const override { return lineHeight_; }
    int TabWidth() const override { return tabWidth_; }

private:
    int charWidth_;
    int lineHeight_;
    int tabWidth_;
};

}  // namespace kp
