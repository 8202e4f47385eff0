#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "shell/profilefile.h"

namespace kp::test {

/// A settings file in a folder of its own, with the text it starts with.
struct IniFixture {
    QTemporaryDir dir;
    ProfileFile file{dir.path(), QStringLiteral("VODO.INI")};

    void Write(const QByteArray& bytes) {
        QFile f(file.Path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Contents() const {
        QFile f(file.Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace kp::test
