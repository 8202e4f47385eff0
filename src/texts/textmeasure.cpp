#include "texts/textmeasure.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "core/codepage1252.h"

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

QFont UnkernedFont(const QFont& font) {
    QFont f = font;
    f.setKerning(false);
    return f;
}

namespace {

// How many fonts the two caches below keep now.
int gCachedTables = 0;
int gCachedMeasures = 0;

std::shared_ptr<const FontMeasure::Metrics> MetricsFor(const QFont& font) {
    // One table per font. A diagram has few fonts, but every file brings its own, so the cache
    // starts afresh once it is full; the measures in use keep their tables.
    static QHash<QString, std::shared_ptr<const FontMeasure::Metrics>> cache;
    const QString key = font.key();
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    auto m = std::make_shared<FontMeasure::Metrics>();
    const QFontMetrics fm(font);
    QByteArray one(1, '\0');
    for (int b = 0; b < 256; ++b) {
        one[0] = char(b);
        m->advance[b] = b == 0 ? 0 : fm.horizontalAdvance(cp1252::ToUnicode(one));
    }
    m->lineHeight = fm.height();
    m->tabWidth = 8 * fm.averageCharWidth();
    if (cache.size() >= FontMeasure::MaxCachedFonts) cache.clear();
    cache.insert(key, m);
    gCachedTables = int(cache.size());
    return m;
}

}  // namespace

int FontMeasure::CachedFonts() {
    return std::max(gCachedTables, gCachedMeasures);
}

FontMeasure::FontMeasure(const QFont& font)
    : font_(UnkernedFont(font)), metrics_(MetricsFor(font_)) {}

std::shared_ptr<const FontMeasure> FontMeasure::Shared(const QFont& font) {
    // Fonts are few (the diagrams' fonts), so the measures stay; each text window holding a
    // measure of its own was a copy of the font per window.
    // They are kept to the end of the run: a font must not outlive the application's font data.
    // Every opened file may bring fonts of its own, so the cache starts afresh once it is full;
    // the text windows keep the measures they use.
    static auto* cache = new QHash<QString, std::shared_ptr<const FontMeasure>>;
    // The windows of one diagram ask for one font after another: the last one answers without
    // building the font's key.
    struct Last {
        QFont font;
        std::shared_ptr<const FontMeasure> measure;
    };
    static auto* last = new Last;
    if (last->measure && font == last->font)
        return last->measure;
    const QString key = UnkernedFont(font).key();
    if (auto it = cache->constFind(key); it != cache->constEnd()) {
        *last = Last{font, *it};
        return *it;
    }
    auto measure = std::make_shared<const FontMeasure>(font);
    if (cache->size() >= MaxCachedFonts) cache->clear();
    cache->insert(key, measure);
    gCachedMeasures = int(cache->size());
    *last = Last{font, measure};
    return measure;
}

int FontMeasure::Width(QByteArrayView text) const {
    int w = 0;
    for (char c : text) w += metrics_->advance[static_cast<unsigned char>(c)];
    return w;
}

}  // namespace kp
