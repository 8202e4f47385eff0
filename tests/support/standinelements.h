#pragma once

#include "documents/valuereader.h"
#include "documents/valuewriter.h"
#include "elements/block.h"
#include "elements/classregistry.h"
#include "texts/textwindow.h"

// Stand-ins for element kinds that tests of the clipboard and the insert modes need: a
// statement with a text, a subroutine call that descends from it, a loop with a bar width and
// a body, and a case branch. Their meta-object names (kp::test::OT_STGRSEQ, ...) carry the
// kind names the clipboard recognises; their file names (TESTSEQ, ...) keep them apart from
// the program's own classes in the registry.
namespace kp::test {

class OT_STGRSEQ : public OT_STGRELEM {
    Q_OBJECT
public:
    OT_STGRSEQ(ControlItem* owner, int left, int top, int width, int height)
        : OT_STGRELEM(owner, left, top, width, height) {
        TextWindow = new OT_TEXTWIND(this);
        TextWindow->SetText(QByteArrayLiteral("Anweisung"));
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTSEQ"); }
    void Arrange() override { TextWindow->SetBounds(0, 0, Width(), Height()); }
    int MinHeight(int) override { return 20; }
};

class OT_STGRSUB : public OT_STGRSEQ {
    Q_OBJECT
public:
    using OT_STGRSEQ::OT_STGRSEQ;
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTSUB"); }
};

/// A loop: the text across the top, a bar of BarWidth pixels down the left, the body beside it.
class OT_STGRWHILE : public OT_STGRELEM {
    Q_OBJECT
public:
    OT_STGRWHILE(ControlItem* owner, int left, int top, int width, int height)
        : OT_STGRELEM(owner, left, top, width, height) {
        TextWindow = new OT_TEXTWIND(this);
        TextWindow->SetText(QByteArrayLiteral("Solange"));
        Body = new OT_STGRGRP(this, BarWidth, 20, width - BarWidth, 20);
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTWHILE"); }
    void Arrange() override {
        TextWindow->SetBounds(0, 0, Width(), 20);
        Body->SetElementBounds(BarWidth, 20, Width() - BarWidth, Height() - 20);
    }
    int MinHeight(int w) override { return 20 + Body->MinHeight(w - BarWidth); }
    int MinWidth() override { return Body->MinWidth() + BarWidth; }
    void ForwardToChain(quint16 msg, quint16 wParam, LParam lParam) override {
        if (State != ElementState::Selected) Body->ForwardToChain(msg, wParam, lParam);
        OT_STGRELEM::ForwardToChain(msg, wParam, lParam);
    }
    void WriteData(ValueWriter& writer, qint16 version, bool& error) override {
        OT_STGRELEM::WriteData(writer, version, error);
        writer.PutInteger(BarWidth);
        Body->WriteData(writer, version, error);
    }
    void ReadData(ValueReader& reader, qint16 version, bool& error) override {
        OT_STGRELEM::ReadData(reader, version, error);
        BarWidth = reader.GetInteger();
        Body->ReadData(reader, version, error);
    }
    int BarWidth = 20;
    OT_STGRGRP* Body;
};

class OT_STGRTAG : public OT_STGRELEM {
    Q_OBJECT
public:
    OT_STGRTAG(ControlItem* owner, int left, int top, int width, int height)
        : OT_STGRELEM(owner, left, top, width, height) {
        ApplyColors(false);
    }
    QByteArray ClassName() const override { return QByteArrayLiteral("TESTTAG"); }
};

template <class T>
ElementFactory FactoryOf() {
    return [](ControlItem* owner, int l, int t, int w, int h) -> OT_STGRELEM* {
        return new T(owner, l, t, w, h);
    };
}

inline void RegisterStandIns() {
    RegisterElementClass(QByteArrayLiteral("TESTSEQ"), FactoryOf<OT_STGRSEQ>());
    RegisterElementClass(QByteArrayLiteral("TESTSUB"), FactoryOf<OT_STGRSUB>());
    RegisterElementClass(QByteArrayLiteral("TESTWHILE"), FactoryOf<OT_STGRWHILE>());
    RegisterElementClass(QByteArrayLiteral("TESTTAG"), FactoryOf<OT_STGRTAG>());
}

/// The text of an element's text window.
inline QByteArray TextOf(const OT_STGROBJ* e) {
    return e && e->TextWindow ? e->TextWindow->GetText() : QByteArray();
}

}  // namespace kp::test
