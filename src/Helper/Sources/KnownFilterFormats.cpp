/*
 * Tells whether a filter class is known to read a format, by looking up the pair in a constant
 * table. Several classes may list the same format: "video/avi" stands in the rows of the file
 * source, the MP4 splitter and the AVI splitter. SortCandidatesByKnownFormats uses the answer as
 * its first sort key, so there a missing entry moves a filter back but does not rule it out.
 */
#include "Helper/Sources/KnownFilterFormats.h"

#include "Outside/SourceFilterClasses.h"

#include <algorithm>
#include <initializer_list>

namespace DirectShowHelper
{
namespace
{
// The lists only refer to their strings and arrays. That works because the table is static and its
// arrays live as long as it does; a row copied from a local one would be left dangling.
struct FilterFormats
{
    // Never null, since the lookup dereferences it. GUID_NULL is a valid entry and matches
    // candidates that keep the default class identifier.
    const CLSID* pClsid;
    // Holds MIME types and container texts side by side, because CMediaTypeText::Format gives
    // either. A new format needs both spellings to be found both ways, as with "video/x-flv" and
    // "CONTAINER.FLV".
    std::initializer_list<std::wstring_view> formats;
};

// clang-format off
const FilterFormats KnownFilterFormats[] = {
    {&CLSID_KyAsyncFileSource, {
        L"video/mp4", L"video/avi", L"video/quicktime", L"video/mpeg", L"video/mpeg2", L"video/mpeg-2",
        L"video/mp2t", L"video/mp2p", L"video/x-dv", L"video/ogg", L"video/x-ogg", L"video/x-flv",
        L"video/x-matroska", L"video/x-3gpp", L"video/x-3gpp2", L"video/H264", L"video/x-smv", L"audio/mp4",
        L"audio/aac", L"audio/x-aac", L"audio/quicktime", L"audio/mpeg", L"audio/mp3", L"audio/mp2", L"audio/mp1",
        L"audio/ogg", L"audio/x-ogg", L"audio/wav", L"audio/aiff", L"audio/midi", L"audio/x-ac3", L"audio/amr",
        L"audio/amr-wb", L"audio/x-matroska", L"audio/x-flac", L"application/ogg", L"application/x-ogg",
        L"CONTAINER.AVI", L"CONTAINER.AAC_ADTS", L"CONTAINER.AAC_ADIF", L"CONTAINER.MPEG4", L"CONTAINER.MOV",
        L"CONTAINER.MPEG1", L"CONTAINER.MPEG2_TS", L"CONTAINER.MPEG2_TTS", L"CONTAINER.MPEG2_PS", L"CONTAINER.DV",
        L"CONTAINER.OGG", L"CONTAINER.MP1", L"CONTAINER.MP2", L"CONTAINER.MP3", L"CONTAINER.WAVE", L"CONTAINER.AIFF",
        L"CONTAINER.MIDI", L"CONTAINER.FLV", L"CONTAINER.AC3", L"CONTAINER.AMR", L"CONTAINER.AWB",
        L"CONTAINER.MATROSKA", L"CONTAINER.3GPP", L"CONTAINER.3GPP2", L"CONTAINER.FLAC", L"CONTAINER.H264",
        L"CONTAINER.SMV"}},
    {&CLSID_StreamBufferSource, {L"video/x-ms-dvr", L"video/wtv", L"CONTAINER.DVR_MS", L"CONTAINER.WTV"}},
    {&CLSID_WMAsfReader, {
        L"video/x-ms-wmv", L"video/x-ms-asf", L"audio/x-ms-wma", L"audio/x-ms-asf", L"CONTAINER.ASF"}},
    {&CLSID_NetShowSource, {
        L"video/x-ms-wmv", L"video/x-ms-asf", L"audio/x-ms-wma", L"audio/x-ms-asf", L"CONTAINER.ASF"}},
    {&CLSID_TiVoSource, {L"video/x-tivo", L"CONTAINER.TIVO"}},
    {&CLSID_KyMp4Splitter, {
        L"video/mp4", L"video/avi", L"video/quicktime", L"video/x-3gpp", L"video/x-3gpp2", L"audio/mp4",
        L"audio/quicktime", L"CONTAINER.AVI", L"CONTAINER.MPEG4", L"CONTAINER.MOV", L"CONTAINER.3GPP",
        L"CONTAINER.3GPP2"}},
    {&CLSID_AviSplitter, {L"video/avi", L"CONTAINER.AVI"}},
    {&CLSID_KyMpeg2Splitter, {
        L"video/mpeg", L"video/mpeg2", L"video/mpeg-2", L"video/mp2t", L"video/mp2p", L"video/x-tivo", L"audio/mpeg",
        L"CONTAINER.MPEG1", L"CONTAINER.MPEG2_TS", L"CONTAINER.MPEG2_TTS", L"CONTAINER.MPEG2_PS", L"CONTAINER.TIVO"}},
    {&CLSID_KyEsParser, {
        L"video/x-dv", L"video/H264", L"audio/aac", L"audio/x-aac", L"audio/mp3", L"audio/mp2", L"audio/mp1",
        L"audio/wav", L"audio/aiff", L"audio/x-ac3", L"audio/amr", L"audio/amr-wb", L"audio/x-flac",
        L"CONTAINER.AAC_ADTS", L"CONTAINER.AAC_ADIF", L"CONTAINER.MP1", L"CONTAINER.MP2", L"CONTAINER.MP3",
        L"CONTAINER.WAVE", L"CONTAINER.AIFF", L"CONTAINER.DV", L"CONTAINER.AC3", L"CONTAINER.AMR", L"CONTAINER.AWB",
        L"CONTAINER.FLAC", L"CONTAINER.H264"}},
    {&CLSID_KyOggSplitter, {
        L"video/ogg", L"video/x-ogg", L"audio/ogg", L"audio/x-ogg", L"application/ogg", L"application/x-ogg",
        L"CONTAINER.OGG"}},
    {&CLSID_KyFlvSplitter, {L"video/x-flv", L"CONTAINER.FLV"}},
    {&CLSID_KyMkvSplitter, {L"video/x-matroska", L"audio/x-matroska", L"CONTAINER.MATROSKA"}},
    {&CLSID_KySmvSplitter, {L"video/x-smv", L"CONTAINER.SMV"}},
    {&CLSID_KyAudioCDFilter, {L"audio/x-cda", L"CONTAINER.CDDA"}},
    {&GUID_NULL, {L"audio/l16", L"CONTAINER.LPCM"}}, // Our multiple-audio source has no class identifier.
    {&CLSID_KySeamlessAudioSource, {L"audio/x-qomb", L"CONTAINER.QOMB"}},
    {&CLSID_MIDIParser, {L"audio/midi", L"CONTAINER.MIDI"}},
};
// clang-format on
} // namespace

// The text must match exactly: "video/H264" is found for the elementary stream parser and
// "video/h264" is not. An empty format is in no row and gives false.
bool IsKnownFilterFormat(std::wstring_view format, REFCLSID clsid)
{
    return std::ranges::any_of(KnownFilterFormats, [&](const FilterFormats& filter) {
        // The class is compared first, so the texts are searched only in rows of that class. A row
        // without the format does not end the search.
        return *filter.pClsid == clsid && std::ranges::count(filter.formats, format) > 0;
    });
}
} // namespace DirectShowHelper
