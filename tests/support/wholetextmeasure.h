#pragma once

#include <memory>

#include "texts/textmeasure.h"

namespace kp::test {

/// The same widths as another measure, taken a whole text at a time: a text window measuring
/// through it walks over its lines (never by a table of widths), and the lines it breaks are
/// those the character-by-character measuring must break.
class WholeTextMeasure final : public TextMeasure {
public:
    explicit WholeTextMeasure(std::shared_ptr<const TextMeasure> inner)
        : inner_(std::move(inner)) {}
    int Width(QByteArrayView text) const override { return inner_->Width(text); }
    int LineHeight() const override { return inner_->LineHeight(); }
    int TabWidth() const override { return inner_->TabWidth(); }

private:
    std::shared_ptr<const TextMeasure> inner_;
};

}  // namespace kp::test
