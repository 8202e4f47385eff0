#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>
#include <memory>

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
    /// Whether a text is as wide as the sum of its characters' widths, so that the width of a
    /// growing text can be followed character by character.
    virtual bool Additive() const { return false; }
};

/// The metrics of a font, in pixels. A text is as wide as the sum of its characters'
/// advances (no kerning, as text is drawn too), which keeps measuring linear and lets every
/// text window of a font share one table.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font);
    int Width(QByteArrayView text) const override;
    int LineHeight() const override { return metrics_->lineHeight; }
    int TabWidth() const override { return metrics_->tabWidth; }
    bool Additive() const override { return true; }
    const QFont& Font() const { return font_; }
    /// The measure of `font`, one for every text window of that font.
    static std::shared_ptr<const FontMeasure> Shared(const QFont& font);

    struct Metrics {
        int advance[256];
        int lineHeight;
        int tabWidth;
    };
    /// The tables of this many fonts are kept for the next measure of the same font.
    static constexpr int MaxCachedFonts = 64;
    /// How many are kept now.
    static int CachedFonts();

private:
    QFont font_;
    std::shared_ptr<const Metrics> metrics_;
};

/// The font as texts are measured and drawn: kerning off, so a text is exactly as wide as
/// its characters' advances.
QFont UnkernedFont(const QFont& font);

/// Every character the same width: for tests where exact pixel numbers are the point.
class FixedMeasure final : public TextMeasure {
public:
    FixedMeasure(int charWidth, int lineHeight, int tabWidth = 0)
        : charWidth_(charWidth),
          lineHeight_(lineHeight),
          tabWidth_(tabWidth > 0 ? tabWidth : 8 * charWidth) {}
    int Width(QByteArrayView text) const override { return int(text.size()) * charWidth_; }
    int LineHeight() const override { return lineHeight_; }
    int TabWidth() const override { return tabWidth_; }
    bool Additive() const override { return true; }

private:
    int charWidth_;
    int lineHeight_;
    int tabWidth_;
};

}  // namespace kp
