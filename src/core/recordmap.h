#pragma once

#include <QtGlobal>
#include <vector>

class QObject;

namespace kp {

/// Where the block lists and the element records of one writing lie in its bytes, as the
/// blocks report them while they write (ValueWriter::SetRecordMap). Offsets count from the
/// writer's first byte. Lists and records are kept in the order they begin.
struct RecordMap {
    struct List {
        QObject* block = nullptr;
        qint64 start = 0;  ///< the first record of the list
        qint64 end = 0;    ///< the list's end mark
    };
    struct Record {
        QObject* element = nullptr;
        qint64 start = 0;  ///< its class name
        qint64 end = 0;    ///< just behind its last value
        int list = -1;     ///< the list it stands in
    };

    std::vector<List> lists;
    std::vector<Record> records;

    int BeginList(QObject* block, qint64 at) {
        lists.push_back(List{block, at, at});
        return int(lists.size()) - 1;
    }
    void EndList(int list, qint64 at) { lists[size_t(list)].end = at; }
    int BeginRecord(int list, QObject* element, qint64 at) {
        records.push_back(Record{element, at, at, list});
        return int(records.size()) - 1;
    }
    void EndRecord(int record, qint64 at) { records[size_t(record)].end = at; }
    void Clear() {
        lists.clear();
        records.clear();
    }
};

}  // namespace kp
