/*
 * Turns the bytes of a metafile back into records and replays them, so that a test can compare
 * drawing as short text entries and raw parameter bytes. ParseMetafile checks the layout and fills
 * a ParsedMetafile; Play then runs its records in order against an object table and a stack of
 * saved states and builds a Playback. Both report problems in an `error` string instead of
 * stopping the test. Play does not look at the parser's error, so a caller has to check that one
 * itself.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "output/metafilewriter.h"
#include "core/codepage1252.h"

namespace kp::test {

/// One record of a metafile: its function and its parameter bytes.
struct ParsedRecord {
    quint16 function = 0;
    QByteArray params;

    // Parameter word i, counted from 0, low byte first and signed: bytes 34 12 (hex) give 0x1234,
    // FF FF give -1. The quint8 casts keep a byte above 0x7F from spreading its sign over the
    // upper half. A word that is not wholly inside params reads as 0, so with 3 bytes Word(1) is
    // 0.
    qint16 Word(int i) const {
        if (i < 0 || i * 2 + 2 > params.size()) return 0;
        return qint16(quint8(params[i * 2]) | (quint8(params[i * 2 + 1]) << 8));
    }
    // Words i and i + 1, low word first. Each goes through quint16 because a negative Word would
    // otherwise be sign-extended and set the upper 16 bits.
    quint32 Dword(int i) const { return quint16(Word(i)) | (quint32(quint16(Word(i + 1))) << 16); }
};

/// A metafile read back: its placeable header (if any), its own header and its records. `error`
/// names the first thing that breaks the published layout; empty when the file is sound.
struct ParsedMetafile {
    bool placeable = false;
    // QRect is given a width and a height, so left 10 and right 110 are stored as width 100, and
    // QRect::right() then answers 109, not 110.
    QRect bounds;  ///< left, top, right - left, bottom - top
    int unitsPerInch = 0;
    bool checksumOk = false;
    quint16 type = 0, headerWords = 0, version = 0, objects = 0, members = 0;
    quint32 sizeWords = 0, maxRecordWords = 0;
    QList<ParsedRecord> records;
    QString error;

    QList<quint16> Functions() const {
        QList<quint16> out;
        for (const ParsedRecord& r : records) out << r.function;
        return out;
    }
};

inline ParsedMetafile ParseMetafile(const QByteArray& bytes) {
    ParsedMetafile m;
    // Every read is checked against the end: a cut file reads as zeros, never past its bytes.
    auto word = [&bytes](qsizetype at) -> quint16 {
        if (at < 0 || at + 2 > bytes.size()) return 0;
        return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
    };
    qsizetype at = 0;
    // The length is tested along with the two key words, so a file shorter than 22 bytes is taken
    // as one without a placeable header and goes on to the check below.
    if (bytes.size() >= 22 && word(0) == 0xCDD7 && word(2) == 0x9AC6) {
        m.placeable = true;
        const qint16 l = qint16(word(6)), t = qint16(word(8)), r = qint16(word(10)),
                     b = qint16(word(12));
        m.bounds = QRect(l, t, r - l, b - t);
        m.unitsPerInch = word(14);
        quint16 sum = 0;
        // The checksum is the exclusive-or of the ten words at bytes 0 to 18; the eleventh, at
        // byte 20, holds the value to compare with. A mismatch only leaves checksumOk false and
        // does not set `error`.
        for (int i = 0; i < 20; i += 2) sum ^= word(i);
        m.checksumOk = sum == word(20);
        at = 22;
    }
    if (bytes.size() - at < 18) {
        m.error = QStringLiteral("no header");
        return m;
    }
    m.type = word(at);
    m.headerWords = word(at + 2);
    m.version = word(at + 4);
    m.sizeWords = word(at + 6) | (quint32(word(at + 8)) << 16);
    m.objects = word(at + 10);
    m.maxRecordWords = word(at + 12) | (quint32(word(at + 14)) << 16);
    m.members = word(at + 16);
    if (m.headerWords != 9) m.error = QStringLiteral("header size");
    // The stored size counts 16-bit words from the metafile's own header on, without the placeable
    // one. A file of 22 + 18 + 6 bytes that holds just an end record must therefore say 12 words.
    if (qsizetype(m.sizeWords) * 2 != bytes.size() - at) m.error = QStringLiteral("total size");
    at += 18;
    quint32 largest = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 6) {
            m.error = QStringLiteral("cut record");
            return m;
        }
        const quint32 words = word(at) | (quint32(word(at + 2)) << 16);
        // A record's size is in words and includes its own size field (two words) and function
        // (one), so 3 is the smallest. Refusing less also guarantees that `at` moves on and the
        // loop ends. The count is widened to qsizetype before it is doubled, so that a huge one
        // does not wrap in 32 bits.
        if (words < 3 || at + qsizetype(words) * 2 > bytes.size()) {
            m.error = QStringLiteral("record size");
            return m;
        }
        ParsedRecord r;
        r.function = word(at + 4);
        // The parameters are what remains after the 6 bytes of size and function; a record of 3
        // words gets an empty array.
        r.params = bytes.mid(at + 6, qsizetype(words) * 2 - 6);
        m.records << r;
        largest = std::max(largest, words);
        at += qsizetype(words) * 2;
        // Leaving here puts `at` just behind the end record, which is how the check below notices
        // bytes that follow it.
        if (r.function == MetaRecord::Eof) break;
    }
    if (at != bytes.size()) m.error = QStringLiteral("bytes after the end record");
    if (m.records.isEmpty() || m.records.last().function != MetaRecord::Eof)
        m.error = QStringLiteral("no end record");
    // The end record counts towards the largest too, so a file with nothing else must give 3.
    if (largest != m.maxRecordWords) m.error = QStringLiteral("largest record");
    return m;
}

/// Plays a metafile back as a list of what it draws, in the words of RecordingSurface
/// ("line 1,2 3,4", "polyline ...", "rect l,t r,b", "fill l,t wxh", "invert l,t wxh",
/// "text x,y Text"), keeping the object table and the saved states as a player does.
/// `error` names the first record that refers to an object that is not there, deletes a
/// selected one, or puts an object anywhere but in the lowest free slot.
struct Playback {
    QStringList log;
    /// The parameters of the pen, brush and font selected at each entry of the log.
    QList<QByteArray> pens, brushes, fonts;
    QList<quint32> textColors;
    QList<int> textAligns, bkModes;
    // Stays -1 while no object has been created, which is below any object count in the header.
    int highestSlot = -1;
    QString error;
};

inline Playback Play(const ParsedMetafile& m) {
    // What SaveDC stores and RestoreDC brings back, the current position included. Objects are
    // held as slot numbers, with -1 for none selected; the object table itself is not part of the
    // state, so a restore does not bring back deleted objects.
    struct State {
        int pen = -1, brush = -1, font = -1;
        quint32 textColor = 0;
        int textAlign = 0, bkMode = 2;
        QPoint pos;
    };
    struct Object {
        quint16 function;
        QByteArray params;
    };
    Playback p;
    QList<std::optional<Object>> table;
    State s;
    QList<State> saved;
    auto P = [](int x, int y) { return QStringLiteral("%1,%2").arg(x).arg(y); };
    auto live = [&table](int i) { return i >= 0 && i < table.size() && table[i].has_value(); };
    auto params = [&](int i) { return live(i) ? table[i]->params : QByteArray(); };
    // Adds one entry to the log and to each of the lists beside it, so index n means the same
    // drawing step in all of them. Without a selected object the entry in pens, brushes or fonts
    // is an empty array.
    auto note = [&](const QString& entry) {
        p.log << entry;
        p.pens << params(s.pen);
        p.brushes << params(s.brush);
        p.fonts << params(s.font);
        p.textColors << s.textColor;
        p.textAligns << s.textAlign;
        p.bkModes << s.bkMode;
    };
    // Keeps the first message only; playing goes on after it.
    auto fail = [&p](const QString& why) {
        if (p.error.isEmpty()) p.error = why;
    };
    // Objects carry no number in the file: a new one takes the lowest free slot. After creating 0,
    // 1 and 2 and deleting 1, the next object becomes 1 and a further one 3.
    auto create = [&](const ParsedRecord& r) {
        int slot = 0;
        while (slot < table.size() && table[slot]) ++slot;
        if (slot == table.size()) table.append(std::nullopt);
        table[slot] = Object{r.function, r.params};
        p.highestSlot = std::max(p.highestSlot, slot);
    };
    for (const ParsedRecord& r : m.records) {
        switch (r.function) {
            case MetaRecord::CreatePenIndirect:
            case MetaRecord::CreateBrushIndirect:
            case MetaRecord::CreateFontIndirect:
            case MetaRecord::CreateRegion:
                create(r);
                break;
            case MetaRecord::SelectObject: {
                const int i = r.Word(0);
                if (!live(i)) {
                    fail(QStringLiteral("select of a missing object %1").arg(i));
                    break;
                }
                switch (table[i]->function) {
                    case MetaRecord::CreatePenIndirect:
                        s.pen = i;
                        break;
                    case MetaRecord::CreateBrushIndirect:
                        s.brush = i;
                        break;
                    case MetaRecord::CreateFontIndirect:
                        s.font = i;
                        break;
                    default:
                        fail(QStringLiteral("select of a region"));
                }
                break;
            }
            case MetaRecord::SelectClipRegion:
                if (!live(r.Word(0)) || table[r.Word(0)]->function != MetaRecord::CreateRegion)
                    fail(QStringLiteral("clip without a region"));
                break;
            // An object counts as selected if the current state or any saved one holds its slot,
            // since a later restore would select it again. The slot is emptied but stays in the
            // table for reuse, so the numbers of the other objects do not shift.
            case MetaRecord::DeleteObject: {
                const int i = r.Word(0);
                auto holds = [i](const State& st) {
                    return st.pen == i || st.brush == i || st.font == i;
                };
                if (!live(i)) fail(QStringLiteral("delete of a missing object %1").arg(i));
                if (holds(s) || std::any_of(saved.begin(), saved.end(), holds))
                    fail(QStringLiteral("delete of a selected object %1").arg(i));
                if (live(i)) table[i].reset();
                break;
            }
            case MetaRecord::SaveDC:
                saved << s;
                break;
            case MetaRecord::RestoreDC:
                if (saved.isEmpty() || r.Word(0) != -1)
                    fail(QStringLiteral("restore without a save"));
                else
                    s = saved.takeLast();
                break;
            case MetaRecord::SetTextColor:
                s.textColor = r.Dword(0);
                break;
            case MetaRecord::SetTextAlign:
                s.textAlign = r.Word(0);
                break;
            case MetaRecord::SetBkMode:
                s.bkMode = r.Word(0);
                break;
            case MetaRecord::MoveTo:
                // Parameters are stored last argument first, so y is word 0 and x is word 1.
                // Rectangle and PatBlt below are read backwards in the same way, while the points
                // of a polyline stand as x, y.
                s.pos = QPoint(r.Word(1), r.Word(0));
                break;
            case MetaRecord::LineTo: {
                const QPoint to(r.Word(1), r.Word(0));
                note(QStringLiteral("line %1 %2").arg(P(s.pos.x(), s.pos.y()), P(to.x(), to.y())));
                s.pos = to;
                break;
            }
            case MetaRecord::Polyline: {
                QStringList ps;
                for (int i = 0; i < r.Word(0); ++i) ps << P(r.Word(1 + 2 * i), r.Word(2 + 2 * i));
                note(QStringLiteral("polyline ") + ps.join(QLatin1Char(' ')));
                break;
            }
            case MetaRecord::Rectangle:
                note(QStringLiteral("rect %1 %2")
                         .arg(P(r.Word(3), r.Word(2)), P(r.Word(1), r.Word(0))));
                break;
            case MetaRecord::PatBlt: {
                const QString kind = r.Dword(0) == MetaValue::PatCopy ? QStringLiteral("fill")
                                     : r.Dword(0) == MetaValue::DstInvert
                                         ? QStringLiteral("invert")
                                         : QStringLiteral("patblt");
                note(QStringLiteral("%1 %2 %3x%4")
                         .arg(kind, P(r.Word(5), r.Word(4)))
                         .arg(r.Word(3))
                         .arg(r.Word(2)));
                break;
            }
            case MetaRecord::TextOut: {
                const int n = r.Word(0);
                const QByteArray text = r.params.mid(2, n);
                // The text takes whole words, an odd length being padded by one byte. With n = 5
                // it fills words 1 to 3, so y is word 4 and x word 5.
                const int after = 1 + (n + 1) / 2;
                // Both values go into a single arg call, so a "%1" or "%2" inside the drawn text
                // is not replaced in turn.
                note(QStringLiteral("text %1 %2")
                         .arg(P(r.Word(after + 1), r.Word(after)), cp1252::ToUnicode(text)));
                break;
            }
            default:
                break;
        }
    }
    // Slots count from 0, so a highest slot of 2 needs at least 3 objects in the header.
    if (p.highestSlot >= m.objects) fail(QStringLiteral("object count in the header"));
    if (!saved.isEmpty()) fail(QStringLiteral("a state is still saved at the end"));
    return p;
}

/// The parameters of a pen or brush of this colour, for comparing with Playback's lists.
inline QByteArray SolidPen(ColorValue color, int width = 1) {
    return PenParams(Pen{PenStyle::Solid, color, width});
}
inline QByteArray SolidBrush(ColorValue color) {
    return BrushParams(Brush{BrushStyle::Solid, color});
}

}  // namespace kp::test
