/*
 * Hands each sub-record, by its code, to the object that reads it, so the order in the file does
 * not matter.
 */
#include "elements/oldrecords.h"

#include "core/oldfilereader.h"
#include "elements/block.h"
#include "elements/widthhandle.h"
#include "texts/textwindow.h"

namespace kp {

void ReadOldTextHandleAndBlock(OT_OLDFREADER& reader, OT_TEXTWIND* text, OT_HMOVER* handle,
                               OT_STGRGRP* block) {
    ReadOldSubRecords(reader, 3, [&](quint16 code, int) {
        switch (code) {
            case OT_OLDFREADER::PlainText:
                text->ReadOldText(reader);
                return true;
            case OT_OLDFREADER::WidthHandle:
                // Sets just the field; the handle's bounds follow when a layout calls SetPosition.
                handle->Position = ReadOldHandlePosition(reader);
                return true;
            case OT_OLDFREADER::Block:
                block->ReadOldData(reader);
                return true;
            default:
                return false;
        }
    });
}

}  // namespace kp
