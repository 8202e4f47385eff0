// The libFuzzer side of one fuzz target: KP_FUZZ_ENTRY names its entry point. A fault the entry
// point reports (a broken round trip) ends the run like a crash, with the input saved.

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "entries/entrypoints.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kp::fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString fault = kp::fuzz::KP_FUZZ_ENTRY(input);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "==fault== %s\n", fault.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
