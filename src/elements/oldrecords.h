#pragma once

namespace kp {

class OT_OLDFREADER;
class OT_TEXTWIND;
class OT_HMOVER;
class OT_STGRGRP;

/// The three sub-records, in any order, that the root and the loops keep in old files: the
/// text window, the width handle and the block.
void ReadOldTextHandleAndBlock(OT_OLDFREADER& reader, OT_TEXTWIND* text, OT_HMOVER* handle,
                               OT_STGRGRP* block);

}  // namespace kp
