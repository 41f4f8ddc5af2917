/*
 * Turns event codes, HRESULTs, GUIDs, enumeration values and flag sets into the text that log
 * records show. The event and HRESULT functions go through constant objects whose common base puts
 * the plain text first and adds the name from a table, logging a value that has none. The
 * remaining functions, the GUID one aside, consult their table directly and return the name alone,
 * or the joined names of a flag set. The tables and objects are constants, so no lookup here
 * changes shared state.
 */
#include "RuntimeLogger/Descriptions.h"

#include "Public/Ids/EditingEngineReports.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/NameTable.h"

using QVRuntimeLogger::JoinFlagNames;
using QVRuntimeLogger::NamedValue;
using QVRuntimeLogger::NameOf;

namespace
{

// The codes from 0x8101 on lie above EC_USER (0x8000), the range DirectShow leaves to private
// events, so another component may use the same numbers with other meanings.
constexpr NamedValue kDirectShowEvents[] = {
    {0x1, L"EC_COMPLETE"},
    {0x2, L"EC_USERABORT"},
    {0x3, L"EC_ERRORABORT"},
    {0xA, L"EC_VIDEO_SIZE_CHANGED"},
    {0xD, L"EC_CLOCK_CHANGED"},
    {0xE, L"EC_PAUSED"},
    {0x53, L"EC_VMR_RENDERDEVICE_SET"},
    {0x8101, L"EC_FILE_CURRENT_AUDIO_STREAM_NUM"},
    {0x8102, L"EC_FILE_CURRENT_SUBPIC_STREAM_NUM"},
    {0x8103, L"EC_FILE_AUDIO_STREAM_INFO"},
    {0x8104, L"EC_FILE_SUBPIC_STREAM_INFO"},
    {0x8105, L"EC_FILE_CURRENT_VIDEO_STREAM_NUM"},
    {0x8106, L"EC_FILE_VIDEO_STREAM_INFO"},
    {0x8107, L"EC_FILE_STREAM_INFO_COMPLETED"},
    {0x8108, L"EC_FILE_PROGRAM_INFO"},
    {0x8109, L"EC_FILE_CURRENT_PROGRAM_NUM"},
    {0x810A, L"EC_FILE_SCRAMBLED"},
};

// These names bring their own explanation in parentheses, so E_FAIL is shown as its plain text
// followed by "(E_FAIL (Generic error))".
constexpr NamedValue kHResults[] = {
    {0x80004005, L"E_FAIL (Generic error)"},
    {0x8007000E, L"E_OUTOFMEMORY (Out of memory)"},
    {0x8000FFFF, L"E_UNEXPECTED (Unexpected error)"},
    {0x80070057, L"E_INVALIDARG (Invalid Argument)"},
    {0x80004003, L"E_POINTER (Invalid pointer)"},
    {0x8876017C, L"D3DERR_OUTOFVIDEOMEMORY (Out of video memory)"},
};

// Each entry is one bit, and a value can hold several: 0x180 is 0x80 plus 0x100 and yields CSS and
// AACS. Bit 0x1, "Unknown", differs from no bit at all, which becomes "Unprotected".
constexpr NamedValue kContentProtections[] = {
    {0x1, L"Unknown"},
    {0x10, L"CPRM"},
    {0x20, L"CPPM"},
    {0x40, L"VCPS"},
    {0x80, L"CSS"},
    {0x100, L"AACS"},
    {0x200, L"BDPLUS"},
    {0x400, L"Plurnix"},
};

// The values leave gaps between the groups at 100, 200 and 300, so an entry must be found by its
// value, not by its position.
constexpr NamedValue kDiscTypes[] = {
    {0, L"Unknown"},
    {100, L"VCD"},
    {101, L"SVCD"},
    {102, L"AudioCD"},
    {103, L"SuperAudioCD"},
    {104, L"CDMixedMode"},
    {105, L"CDExtra"},
    {106, L"CDVideo"},
    {107, L"CDPicture"},
    {108, L"CDMusic"},
    {109, L"CDMMedia"},
    {200, L"DVDVideo"},
    {201, L"DVDAudio"},
    {202, L"DVDPVR"},
    {203, L"DVDMVR"},
    {300, L"BDAV"},
    {301, L"BDROM"},
    {302, L"HDDVD"},
    {303, L"AVCHD"},
    {304, L"AVCREC"},
};

constexpr NamedValue kMediaSourceFlags[] = {
    {0x1, L"Local"},
    {0x2, L"Streamed"},
    {0x4, L"Finite"},
    {0x8, L"Seekable"},
    {0x10, L"Downloading"},
    {0x20, L"Estimated"},
    {0x40, L"Buffered"},
    {0x80, L"BufferSizeable"},
};

constexpr NamedValue kPlaybackResults[] = {
    {0, L"Ok"},
    {1, L"Error"},
    {2, L"Invalid Source Type"},
    {3, L"Invalid Target Type"},
    {4, L"Invalid Source And Target Combination"},
    {5, L"Source Object Incomplete"},
    {6, L"Target Object Incomplete"},
};

constexpr NamedValue kNavigationDirections[] = {
    {0, L"QVPC_NAVIGATION_DIRECTION_UP"},
    {1, L"QVPC_NAVIGATION_DIRECTION_DOWN"},
    {2, L"QVPC_NAVIGATION_DIRECTION_LEFT"},
    {3, L"QVPC_NAVIGATION_DIRECTION_RIGHT"},
};

// The names are the QVPC::EEEvent constants rather than literals, so the logged text follows any
// change to them.
constexpr NamedValue kEffectsEngineEvents[] = {
    {0, QVPC::EEEvent::NoError},
    {1, QVPC::EEEvent::General},
    {2, QVPC::EEEvent::CodecUnknown},
    {3, QVPC::EEEvent::CodecNotSupported},
    {4, QVPC::EEEvent::FileMissing},
    {5, QVPC::EEEvent::StreamIdInvalid},
    {6, QVPC::EEEvent::InitZolt3DFailed},
    {7, QVPC::EEEvent::Scene3DIdInvalid},
    {8, QVPC::EEEvent::InitTextEngineFailed},
    {9, QVPC::EEEvent::TextIdInvalid},
    {10, QVPC::EEEvent::InitEffectLibFailed},
    {11, QVPC::EEEvent::EffectIdInvalid},
};

constexpr NamedValue kWindowStyles[] = {
    {WS_CHILD, L"WS_CHILD"},
    {WS_CLIPCHILDREN, L"WS_CLIPCHILDREN"},
    {WS_CLIPSIBLINGS, L"WS_CLIPSIBLINGS"},
    {WS_DISABLED, L"WS_DISABLED"},
    {WS_EX_NOACTIVATE, L"WS_EX_NOACTIVATE"},
    {WS_EX_TOPMOST, L"WS_EX_TOPMOST"},
    {WS_GROUP, L"WS_GROUP"},
    {WS_POPUP, L"WS_POPUP"},
    {WS_TABSTOP, L"WS_TABSTOP"},
    {WS_VISIBLE, L"WS_VISIBLE"},
};

// The names of the values of one type: a value is shown as its plain text followed by its name in parentheses, and one
// without a name as its plain text alone, which is logged.
class CDescriptions
{
protected:
    // Keeps the type name as a bare pointer, so the text must outlive the object; the derived
    // classes pass literals.
    constexpr CDescriptions(const wchar_t* typeName, QVRuntimeLogger::NameTable names)
        : m_typeName(typeName), m_names(names)
    {
    }

    // The caller supplies the plain text because each type formats its numbers in its own way; the
    // value itself serves only for the lookup.
    std::wstring Describe(unsigned long value, const std::wstring& plainText) const
    {
        if (const wchar_t* name = NameOf(m_names, value, nullptr))
            return plainText + L" (" + name + L")";
        // Nothing remembers which values were reported, so an unnamed value is logged again on
        // each call. On a thread without a logger the statement is skipped and the plain text is
        // still returned.
        QV_LOG_INFO(L"Missing Description for %s: %s", m_typeName, plainText);
        return plainText;
    }

private:
    // Shadows the global kLogCategory for the log statement above, which puts missing names in a
    // category of their own.
    static constexpr auto kLogCategory = LogCategory::Descriptions;

    const wchar_t* m_typeName;
    QVRuntimeLogger::NameTable m_names;
};

class CDShowEventDescriptions final : public CDescriptions
{
public:
    constexpr CDShowEventDescriptions() : CDescriptions(L"DirectShowEventCode", kDirectShowEvents) {}

    std::wstring Describe(long eventCode) const
    {
        // The base must be named here, since this Describe hides the two-argument one.
        return CDescriptions::Describe(eventCode, QVRuntimeLogger::DefaultStringConverter::ToString(eventCode));
    }
};

class CHresultEventDescriptions final : public CDescriptions
{
public:
    constexpr CHresultEventDescriptions() : CDescriptions(L"HRESULT", kHResults) {}

    // A failure code is negative as an HRESULT. The conversion to unsigned long wraps it to the
    // form used in the table: E_FAIL, -2147467259, is looked up as 0x80004005.
    std::wstring Describe(HRESULT hr) const { return CDescriptions::Describe(hr, HResultToText(hr)); }
};

// GUIDs are not named: each is shown in its registry form, and none is missed.
class CGuidDescriptions final
{
public:
    std::wstring Describe(const GUID& guid) const { return GuidToString(guid); }
};

// Only read, by any thread.
constexpr CGuidDescriptions kGuidDescriptions;
// Being constexpr, these objects are ready before any dynamic initialization runs, so static
// constructors elsewhere can already use them.
constexpr CDShowEventDescriptions kDirectShowEventDescriptions;
constexpr CHresultEventDescriptions kHresultDescriptions;

} // namespace

std::wstring QVRuntimeLogger::DescribeGuid(const GUID& guid)
{
    return kGuidDescriptions.Describe(guid);
}

std::wstring QVRuntimeLogger::DescribeDirectShowEvent(long eventCode)
{
    return kDirectShowEventDescriptions.Describe(eventCode);
}

std::wstring QVRuntimeLogger::DescribeHResult(HRESULT hr)
{
    return kHresultDescriptions.Describe(hr);
}

std::wstring ContentProtectionFlagsToString(unsigned long flags)
{
    const std::wstring names = JoinFlagNames(kContentProtections, flags, L",");
    // An empty join means that no protection was named, and a blank field in the log would not
    // show that.
    return names.empty() ? L"Unprotected" : names;
}

std::wstring DiscTypeToString(long discType)
{
    // Zero has the name "Unknown"; a value outside the table, such as 110, gets the fallback text
    // instead.
    return NameOf(kDiscTypes, discType, L"<invalid disc type>");
}

std::wstring MediaSourceFlagsToString(unsigned long flags)
{
    // 0x9 is 0x1 plus 0x8 and yields Local and Seekable. An empty result is passed on as it is,
    // without a text in its place.
    return JoinFlagNames(kMediaSourceFlags, flags, L" | ");
}

std::wstring PlaybackResultToString(long result)
{
    return NameOf(kPlaybackResults, result, L"<invalid>");
}

std::wstring NavigationDirectionToString(long direction)
{
    return NameOf(kNavigationDirections, direction, L"<invalid navigation directopn>");
}

std::wstring EffectsEngineEventToString(long event)
{
    // The table covers 0 to 11, so 12 already gives the fallback text.
    return NameOf(kEffectsEngineEvents, event, L"<invalid event type>");
}

std::wstring WindowStyleToString(unsigned long style)
{
    // 0x50000000 is WS_CHILD (0x40000000) plus WS_VISIBLE (0x10000000) and yields both names.
    return JoinFlagNames(kWindowStyles, style, L" | ");
}
