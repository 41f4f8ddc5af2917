// The first units of H.264 video (ITU-T H.264) in its byte-stream format, as a file holds it or a packet of a program
// stream carries it: what tells it from MPEG-1 and MPEG-2 video, whose start codes it shares, and from other bytes.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

// Whether the unit, from its header byte on, is a sequence parameter set of a known profile.
bool IsH264SequenceParameterSet(ByteSpan unit);

// Whether the bytes begin an H.264 stream: a start code after any zero bytes, then units in the order in which a
// stream begins: an access unit delimiter or none, then parameter sets and supplemental information, among them a
// sequence parameter set of a known profile and, after it, a picture parameter set that refers to it, and both before
// the first slice. Bytes that end before the first slice count where they hold both sets.
bool BeginsH264Stream(ByteSpan head);
